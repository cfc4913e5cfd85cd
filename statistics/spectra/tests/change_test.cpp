#include "statistics/spectra/tests/spectra_fixture.h"
