#include "autoplay/plot.h"

#ifndef BEAMFALL_NO_PLOT
#include <plplot/plplot.h>
#endif

#include <algorithm>
#include <cmath>
#include <mutex>

#include <SDL2/SDL.h>

#include "engine/render/png.h"

namespace autoplay {

#ifdef BEAMFALL_NO_PLOT

bool WritePlot(const std::filesystem::path&, const std::vector<ReportRow>&, const std::string&, std::string& error) {
    error = kNoPlot;
    return false;
}

#else

namespace {

// PLplot keeps one current stream per process; the plot is made whole under this lock.
std::mutex gPlplot;

// The colours of the plot's map 0: background, axes and labels, the two curves.
constexpr int kInk = 1, kStageColour = 2, kMoneyColour = 3;

// A round upper bound for an axis, at least `value`: a power of ten times one of a few round
// steps, close enough that the curve fills most of the height.
double NiceTop(double value) {
    if (value <= 1.0) return 1.0;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (step * power >= value) return step * power;
    return 10.0 * power;
}

}  // namespace

std::vector<unsigned char> DrawPlot(const std::vector<ReportRow>& rows, const std::string& title) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kPlotWidth) * kPlotHeight * 3, 255);
    std::vector<PLFLT> hours{0.0}, stages{1.0}, money{0.0};
    for (const ReportRow& row : rows) {
        hours.push_back(row.seconds / 3600.0);
        stages.push_back(row.highestStage);
        money.push_back(row.log10Money);
    }
    // The hours run to the end of the play, so the curves reach the right edge.
    const double lastHour = std::max(hours.back(), 1.0 / 60.0);
    const double stageTop = NiceTop(*std::max_element(stages.begin(), stages.end()) * 1.1);
    const double moneyTop = NiceTop(*std::max_element(money.begin(), money.end()) * 1.1);

    const std::lock_guard lock(gPlplot);
    plsdev("mem");
    plsmem(kPlotWidth, kPlotHeight, pixels.data());
    plscol0(0, 255, 255, 255);
    plscol0(kInk, 20, 20, 30);
    plscol0(kStageColour, 30, 90, 200);
    plscol0(kMoneyColour, 200, 110, 20);
    plinit();
    plschr(0.0, 1.3);
    // Stage numbers in full (PLplot would write 5000 as 0.5 with a "x10^4" over the axis).
    plsyax(8, 0);
    pladv(0);
    plvpor(0.15, 0.85, 0.16, 0.88);
    // The highest stage against the left axis.
    plwind(0.0, lastHour, 0.0, stageTop);
    plcol0(kInk);
    plbox("bcnst", 0.0, 0, "bnstv", 0.0, 0);
    plwidth(3.0);
    plcol0(kStageColour);
    plline(static_cast<PLINT>(hours.size()), hours.data(), stages.data());
    plmtex("l", 5.2, 0.5, 0.5, "highest stage");
    // log10 of the money against the right axis.
    plwind(0.0, lastHour, 0.0, moneyTop);
    plcol0(kMoneyColour);
    plline(static_cast<PLINT>(hours.size()), hours.data(), money.data());
    plwidth(1.0);
    plcol0(kInk);
    plbox("", 0.0, 0, "cmstv", 0.0, 0);
    plcol0(kMoneyColour);
    plmtex("r", 4.6, 0.5, 0.5, "log#d10#u of money");
    plcol0(kInk);
    plmtex("b", 2.8, 0.5, 0.5, "hours of play");
    plmtex("t", 2.0, 0.5, 0.5, title.c_str());
    plend1();
    return pixels;
}

bool WritePlot(const std::filesystem::path& file, const std::vector<ReportRow>& rows, const std::string& title,
               std::string& error) {
    std::vector<unsigned char> pixels = DrawPlot(rows, title);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kPlotWidth, kPlotHeight, 24,
                                                              kPlotWidth * 3, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Only a regular file or nothing is replaced, whole or not at all.
    const bool saved = engine::WritePng(surface, file, error);
    SDL_FreeSurface(surface);
    return saved;
}

#endif

}  // namespace autoplay
