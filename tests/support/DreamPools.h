#pragma once
// The decks the dream plan gathers its pool from, by name. A deck missing from a test's packaged
// folder falls back to the app's own, so a test that wants only its own cards writes these empty.
inline constexpr const char* DREAM_POOL_DECKS[] = {"DREAM_FOUNDATIONS", "1AS_FOCUS_ALL", "3AS_FOCUS_ALL",
                                                   "4AM_SCHOOL_VARIANTS", "3AS_SCHOOL_VARIANTS"};
