#pragma once
#include "ContentCheck.h"

// The 3AS focus decks as the focus screens use them, and their places in the school calendar.
namespace ContentCheck {

// Every 3AS module deck (M1 … M9) read by the real focus quiz for a learner of each science stream
// whose diagnostic gives each start stage 1 to 3: five cards of the start stage, then five of the
// next; and read by the real diagnostic: two basic and two applied cards of each module. Needs the
// app's services and a learner; the learner's diagnostic report is replaced.
void check_focus_paths(Report& report);

// The mission's placement file: every entry names a 3AS focus card and, for each stream it lists,
// a phase of that stream's calendar as the planner reads it.
void check_focus_map(Report& report);

// The 3AS school variants: each card's objective is recall, apply or error_check and it carries a
// skill; in each phase of each stream's calendar (as the planner places the cards) at least two
// cards of each objective, of two skills, so a mission's three roles come from the phase itself.
void check_school_variants_3as(Report& report);

}  // namespace ContentCheck
