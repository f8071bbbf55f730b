// `pelvaro solve` and the expert matches of `pelvaro simulate` as a user runs them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one finished child left behind: status is its exit code, or -1 when a signal ended it, so a
// crash cannot pass for an ordinary failure.
struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Input and both outputs go through files, not pipes, so the child cannot block on a full pipe
// while the parent sits in waitpid. The directory is named after the test process and removed at
// the end, so calls within one process must follow one another; two at once would share their
// files.
Outcome run(const std::vector<std::string>& args, const std::string& input) {
    const fs::path dir = fs::temp_directory_path() / ("pelvaro-solve-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "in") << input;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open((dir / "in").c_str(), O_RDONLY);
        const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // A pending alarm survives execv, so a child still running after 60 seconds gets SIGALRM,
        // whose default action ends it; run then returns -1 instead of hanging.
        alarm(60);
        std::vector<char*> argv{const_cast<char*>(PELVARO_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PELVARO_BINARY, argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers that fork
        // copied from the test process, and 127 matches no status expected here.
        _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Outcome o{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, slurp(dir / "out"), slurp(dir / "err")};
    fs::remove_all(dir);
    return o;
}

Outcome solve(const std::string& mode, const std::string& input) { return run({"solve", "--mode", mode}, input); }

// Seat 1 led the 4 of diamonds, spades are trump; seat 2 may trump it with the king or not.
const char* kEnding =
    R"({"trump":1,"leader":1,"hand":[[1,2,4]],"seats":[[[1,9],[3,8],[3,14]],[[1,14],[3,4]],)"
    R"([[4,7],[3,3],[1,13]],[[1,12],[3,9],[3,2]]],"own":5,"opponents":5)";

// kEnding lacks its closing brace, so each test can append members before closing it. Seat 2 holds
// no diamond, which makes all three of its cards legal. Three hands remain at 5 to 5, and a value
// is the side's final lead: 7 to 6 gives 1, 6 to 7 gives -1. Comparing parsed JSON ignores spacing
// and key order, but the order of the cards still counts.
TEST(AppSolve, PrintsTheValueOfEveryLegalCard) {
    const Outcome o = solve("single-sir", std::string(kEnding) + "}");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(nlohmann::json::parse(o.out),
              nlohmann::json::parse(R"({"seat":2,"best":1,"cards":[{"card":[1,13],"value":1},)"
                                    R"({"card":[3,3],"value":-1},{"card":[4,7],"value":-1}]})"));
}

TEST(AppSolve, HeldModesTakeThePileAndTheRecord) {
    // Two hands held and seat 2's win on record: whichever seat 2 plays, its side is sure of
    // the pile only by winning again now, which only the king of trumps does.
    const std::string held = R"(,"held":[[2,2],[2,3],[2,5],[2,6],[2,7],[2,8],[2,9],[2,10]],"record":[[2,9]]})";
    std::string position = kEnding;
    // The counts must fit the pile: eight held cards are two hands, so 4 + 4 made, 2 held and 3
    // still to play give 13.
    position.replace(position.find("\"own\":5,\"opponents\":5"), 22, "\"own\":4,\"opponents\":4");
    const Outcome o = solve("double-sir", position + held);
    ASSERT_EQ(o.status, 0) << o.err;
    const auto j = nlohmann::json::parse(o.out);
    EXPECT_EQ(j["seat"], 2);
    EXPECT_EQ(j["cards"][0]["card"], nlohmann::json::parse("[1,13]"));
    EXPECT_EQ(j["best"], j["cards"][0]["value"]);
    EXPECT_GT(j["cards"][0]["value"], j["cards"][1]["value"]);
}

TEST(AppSolve, BadInputGetsOneClearLineAndStatusTwo) {
    struct Case {
        const char* mode;
        std::string input;
        const char* says;
    };
    const std::string e = kEnding;
    // In the edited endings, [2,4] is the card already led, and dropping [3,2] leaves seat 3 with
    // two cards though it has yet to play to this hand. A second "own" of 6 makes 6 + 5 + 3 = 14
    // hands.
    const Case cases[] = {
        {"single-sir", "{\"trump\":1,", "not valid JSON"},
        {"single-sir", e.substr(0, e.find("[3,2]")) + "[2,4]]],\"own\":5,\"opponents\":5}", "given twice"},
        {"single-sir", e.substr(0, e.find(",[3,2]")) + "]],\"own\":5,\"opponents\":5}", "seat 3 holds 2 cards"},
        {"single-sir", e + ",\"own\":6}", "must make 13"},
        {"single-sir", e + ",\"held\":[[2,2],[2,3],[2,5],[2,6]]}", "SingleSir holds no hands"},
        {"single-sir", R"({"trump":1,"leader":0,"seats":[[],[],[],[]],"own":7,"opponents":6})", "holds no card"},
        {"single-sir", R"({"trump":5,"leader":0,"seats":[[],[],[],[]]})", "\"trump\" must be from 1 to 4"},
        {"all", e + "}", "unknown mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Outcome o = solve(c.mode, c.input);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    }
}

TEST(AppExpertSimulate, DuplicateDealsReportTheOwnSidesRateAndBadFlagsGetOneLine) {
    const Outcome o = run({"simulate", "--mode", "double-sir", "--games", "3", "--seed", "4", "--own", "expert",
                           "--duplicate", "--samples", "2"},
                          "");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("seat 0 expert, seat 2 expert, seats 1 and 3 classic; 2 samples"), std::string::npos) << o.out;
    // With --duplicate each of the 3 deals is played twice, hence 6 games.
    EXPECT_NE(o.out.find("DoubleSir: 6 games"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("95 % interval"), std::string::npos) << o.out;

    const std::vector<std::string> base = {"simulate", "--mode", "single-sir", "--games", "2"};
    // The last set joins expert, accepted in the run above, with a trace, and expects that pairing
    // to be refused too.
    const std::vector<std::vector<std::string>> bad = {
        {"--own", "wizard"}, {"--opponents", "hard"}, {"--samples", "0"}, {"--own", "expert", "--trace", "-"}};
    for (const auto& extra : bad) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome b = run(args, "");
        EXPECT_EQ(b.status, 2) << extra[0];
        EXPECT_EQ(b.out, "");
        EXPECT_EQ(std::count(b.err.begin(), b.err.end(), '\n'), 1) << b.err;
    }
}

}  // namespace
