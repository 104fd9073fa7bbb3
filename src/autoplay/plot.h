#pragma once
// The balance plot: the highest stage and the decimal logarithm of the money against hours of
// play, as a PNG with labelled axes and a title, drawn with PLplot's memory device.

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/report.h"

namespace autoplay {

// Whether this build draws the plot. PLplot is a native library: a build without it
// (BEAMFALL_NO_PLOT, the browser's) refuses --plot, and its WritePlot only says so.
#ifdef BEAMFALL_NO_PLOT
inline constexpr bool kHasPlot = false;
#else
inline constexpr bool kHasPlot = true;
#endif
// What a build without the plot says when one is asked for.
inline constexpr const char* kNoPlot = "this build has no plot (it is a native feature)";

inline constexpr int kPlotWidth = 1200;
inline constexpr int kPlotHeight = 800;

// Draws `rows` into an RGB picture of kPlotWidth x kPlotHeight (3 bytes a pixel, rows top down),
// titled `title`: the highest stage (left axis) and log10 of the money (right axis) over hours.
#ifndef BEAMFALL_NO_PLOT
std::vector<unsigned char> DrawPlot(const std::vector<ReportRow>& rows, const std::string& title);
#endif
// Draws and writes the plot as a PNG; false with `error` set when it cannot be written (always,
// without kHasPlot).
bool WritePlot(const std::filesystem::path& file, const std::vector<ReportRow>& rows, const std::string& title,
               std::string& error);

}  // namespace autoplay
