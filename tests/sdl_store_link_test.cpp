// Rate us on the desktop: the address goes to the opener as one argument, never through a
// shell, and a failure to open is reported as one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "sdl/session.hpp"
#include "sdl/url_opener.hpp"

using namespace pelvaro;

TEST(SdlStoreLink, AnAddressNothingCanOpenIsReportedAsAFailure) {
    namespace fs = std::filesystem;
    const fs::path marker = fs::temp_directory_path() / ("pelvaro-shell-ran-" + std::to_string(getpid()));
    fs::remove(marker);
    // Nothing on a desktop opens market://, and a shell would run the command inside it.
    const std::string uri = "market://details?id=com.pelvaro.cardgame;touch${IFS}" + marker.string() +
                            "$(touch${IFS}" + marker.string() + ")";

    DesktopPlatform platform{Random(1)};
    platform.echoLog = false;
    platform.openUri(uri);
    EXPECT_EQ(platform.takeNotice(), "Could not open the store page");

    // As root nothing is started at all; as anyone else the opener runs and answers.
    if (geteuid() == 0) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            _exit(openUrlDirectly(uri) ? 1 : 0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "opening an address no handler takes was called a success";
    }
    EXPECT_FALSE(fs::exists(marker)) << "the address went through a shell";

    platform.openUrl = [](const std::string&) { return true; };
    platform.openUri("https://example.invalid/store");
    EXPECT_EQ(platform.takeNotice(), "Opening the store page");
}
