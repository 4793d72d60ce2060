// The check every end-to-end month passes: what the verifier reports as a
// broken rule is absent (soft findings such as adjacent days are allowed).
#pragma once

#include <gtest/gtest.h>

#include "generation/verifier.h"

namespace kesta::test {

inline void ExpectSoundMonth(const MonthReport& r)
{
    EXPECT_TRUE(r.unfilled.empty());
    EXPECT_TRUE(r.unknownNames.empty());
    EXPECT_TRUE(r.twiceInShift.empty());
    EXPECT_TRUE(r.twiceInDay.empty());
    EXPECT_TRUE(r.onVacation.empty());
    EXPECT_TRUE(r.restricted.empty());
    EXPECT_TRUE(r.filledHolidays.empty());
}

}  // namespace kesta::test
