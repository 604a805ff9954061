/*
 * Picks the simulated backend whenever M2200_SIM is set and non-empty, otherwise the real hidapi
 * one.
 */
#include <stdlib.h>

#include "hidtransport.h"

HidBackend &hid_backend() {
    const char *sim = getenv("M2200_SIM");
    if (sim && *sim) return sim_backend();
    return hidapi_backend();
}
