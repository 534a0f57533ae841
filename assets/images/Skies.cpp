/*
 * Builds the shipped skies by calling each sky factory once, in the order Azure Bay, Evening
 * Hills, Starry Night.
 */
#include "SkyBox.h"

std::unique_ptr<Sky> MakeAzureBay();
std::unique_ptr<Sky> MakeEveningHills();
std::unique_ptr<Sky> MakeStarryNight();

std::vector<std::unique_ptr<Sky>> MakeSkies()
{
    std::vector<std::unique_ptr<Sky>> skies;
    skies.push_back(MakeAzureBay());
    skies.push_back(MakeEveningHills());
    skies.push_back(MakeStarryNight());
    return skies;
}
