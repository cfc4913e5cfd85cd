#include <gtest/gtest.h>
#include "graphics/core/voxa.h"
TEST(Voxa, Builds) {}
