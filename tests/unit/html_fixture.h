// Hand-filled prediction results for the HTML page tests: a maize run at a monthly average
// climate (frost kills every season but the early summer ones), and variants of it.
#pragma once

#include <string>

#include "tav/engine/prediction.h"

namespace tav::testing {

inline PredictionResult MaizeResult() {
    PredictionResult r;
    r.plantName = "MAIZE.PLT";
    r.soilName = "DEEPLOAM.SOL";
    r.climateName = "DESMOINE.CMV";
    r.soilSite = "Deep loam, well drained";
    r.climateSite = "Des Moines, Iowa";
    r.climateKind = 2;
    r.periodHeading = "";
    r.periodLabels = {" Jan ", " Feb ", " Mar ", " Apr ", " May ", " Jun ",
                      " Jul ", " Aug ", " Sep ", " Oct ", " Nov ", " Dec "};
    r.nominatedHeight = 2.5f;
    r.potentialRootingDepth = 150;
    r.nld = 100;
    r.crdrdep = 30;
    r.optdu = 50;
    r.sumdu = 1200;
    r.petcf = 0.8f;
    r.qualityFactor = 0;
    r.soilValue = {5, 80, 20, 120, 0.2f, 6.5f, 15, 0.4f, 0.5f, 2, 0};
    r.textureA = 4;
    r.textureB = 5;
    r.depthA = 30;
    r.depthB = 90;
    r.depthI = 30;
    r.soilLr = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1};
    r.soilGlr = 1;
    const Periods<int16_t> cold = {9, 9, 9, 9, 2, 0, 0, 0, 1, 9, 9, 9};
    for (int f : {1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
        r.lr[static_cast<std::size_t>(f)].fill(0);
    }
    r.lr[1].fill(1);
    r.lr[15] = cold;
    r.lr[16] = {9, 9, 8, 6, 1, 0, 0, 0, 1, 5, 9, 9};
    r.lr[14] = {3, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3};
    r.lr[19] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    r.lr[18] = {9, 9, 9, 7, 2, 0, 0, 0, 1, 6, 9, 9};
    r.lr[24] = {9, 9, 9, 7, 2, 0, 0, 0, 1, 6, 9, 9};
    r.lr[12] = {2, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 2};
    r.glr = {9, 9, 9, 9, 2, 1, 1, 1, 1, 9, 9, 9};
    r.lgs = {99, 99, 99, 99, 3.9f, 3.8f, 99, 99, 99, 99, 99, 99};
    r.ovlr = {9, 9, 9, 9, 1, 1, 9, 9, 9, 9, 9, 9};
    r.rain = {25, 28, 55, 85, 105, 115, 95, 100, 85, 60, 40, 30};
    r.evap = {5, 10, 30, 70, 110, 150, 170, 150, 100, 60, 20, 8};
    r.tmax = {-1, 2, 9, 17, 23, 28, 30, 29, 24, 18, 9, 1};
    r.tmin = {-12, -9, -3, 4, 10, 16, 18, 17, 12, 5, -2, -9};
    r.tu = {0, 0, 30, 150, 300, 420, 470, 450, 320, 160, 20, 0};
    r.du = {0, 0, 10, 120, 280, 400, 450, 430, 300, 130, 10, 0};
    r.store = {150, 150, 150, 150, 150, 140, 110, 80, 70, 80, 100, 130};
    r.deficit = {0, 0, 0, 0, 0, 10, 40, 70, 80, 70, 50, 20};
    r.available = {100, 100, 100, 100, 100, 96, 70, 62, 81, 100, 100, 100};
    r.surplus = {20, 18, 25, 15, 0, 0, 0, 0, 0, 0, 0, 5};
    r.drainage = {150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150};
    r.runoff = {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.aetcf = {1, 1, 1, 1, 1, 0.98f, 0.85f, 0.7f, 0.75f, 0.9f, 1, 1};
    r.maxStore = 150;
    r.dummyFactors = {3, 20};
    return r;
}

}  // namespace tav::testing
