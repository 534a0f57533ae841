#include "PlainKeptRuns.h"

const std::vector<KeptRun> kPlainKeptRuns = {
};
