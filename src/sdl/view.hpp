#pragma once
#include <algorithm>

namespace pelvaro {

// The logical screen (y up) fitted into the window's pixels (y down) with its proportions kept;
// the spare pixels become bars at the sides or at top and bottom.
struct View {
    float logicalW = 1280, logicalH = 720;
    int pixelW = 1280, pixelH = 720;
    float scale = 1, offsetX = 0, offsetY = 0;

    static View fit(float logicalW, float logicalH, int pixelW, int pixelH) {
        View v;
        v.logicalW = logicalW;
        v.logicalH = logicalH;
        v.pixelW = std::max(1, pixelW);
        v.pixelH = std::max(1, pixelH);
        v.scale = std::min(float(v.pixelW) / logicalW, float(v.pixelH) / logicalH);
        v.offsetX = (float(v.pixelW) - logicalW * v.scale) / 2;
        v.offsetY = (float(v.pixelH) - logicalH * v.scale) / 2;
        return v;
    }
    float pixelX(float x) const { return offsetX + x * scale; }
    float pixelY(float y) const { return offsetY + (logicalH - y) * scale; }
    // False when the pixel lies in a bar, outside the logical screen.
    bool toLogical(float px, float py, float& x, float& y) const {
        x = (px - offsetX) / scale;
        y = logicalH - (py - offsetY) / scale;
        return x >= 0 && y >= 0 && x <= logicalW && y <= logicalH;
    }
};

}  // namespace pelvaro
