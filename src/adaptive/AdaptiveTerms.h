/*
 * Defines fixed text constants, grouped by namespace, which other code writes into JSON records
 * and compares against. The learning evidence code tests an event's phase and cause with them, and
 * the journey store derives a win's type from the phase. Because the texts sit in stored
 * histories, changing a spelling would stop older records from matching. Each constant is an
 * inline constexpr array, so the header can be included in many sources and still define one
 * object.
 */
#pragma once

// The vocabulary every adaptive record, engine and screen shares: phases, statuses, causes, cause
// confidences, intents and stop reasons, spelled once.
namespace AdaptivePhase {
inline constexpr char DIAGNOSTIC[] = "diagnostic";
inline constexpr char CONFIRM[] = "confirm";
inline constexpr char SUPPORT[] = "support";
inline constexpr char PRACTICE[] = "practice";
inline constexpr char TRANSFER[] = "transfer";
// The journey store counts a correct answer in this phase as a "review" win, and one in TRANSFER
// as "independent".
inline constexpr char DELAYED[] = "delayed";
}  // namespace AdaptivePhase

namespace AdaptiveStatus {
inline constexpr char NOT_ASSESSED[] = "not_assessed";
inline constexpr char NEEDS_SUPPORT[] = "needs_support";
inline constexpr char IMPROVING[] = "improving";
inline constexpr char STABLE_INITIAL[] = "stable_initial";
}  // namespace AdaptiveStatus

namespace AdaptiveCause {
// LearningEvidence::confirmed_pattern refuses this value, so two unexplained mistakes never
// confirm a pattern.
inline constexpr char UNKNOWN[] = "unknown";
// The chain-rule skill's misconceptions.
inline constexpr char MISSING_INNER[] = "missing_inner";
inline constexpr char SIGN_INNER[] = "sign_inner";
inline constexpr char OUTER_POWER[] = "outer_power";
}  // namespace AdaptiveCause

namespace AdaptiveConfidence {
inline constexpr char NONE[] = "none";
inline constexpr char SUSPECTED[] = "suspected";
inline constexpr char REPEATED_PATTERN[] = "repeated_pattern";
}  // namespace AdaptiveConfidence

namespace AdaptiveIntent {
inline constexpr char APPLICATION[] = "application";
inline constexpr char METHOD[] = "method";
inline constexpr char ERROR_ANALYSIS[] = "error_analysis";
}  // namespace AdaptiveIntent

namespace AdaptiveStop {
inline constexpr char SESSION_LIMIT[] = "session_limit";
inline constexpr char INSUFFICIENT_FRESH_QUESTIONS[] = "insufficient_fresh_questions";
inline constexpr char VARIETY_LIMIT[] = "variety_limit";
inline constexpr char FOUNDATION_UNAVAILABLE[] = "foundation_unavailable";
inline constexpr char PREREQUISITE_SUPPORT_NEEDED[] = "prerequisite_support_needed";
inline constexpr char INSUFFICIENT_DISTINCT_EVIDENCE[] = "insufficient_distinct_evidence";
inline constexpr char ASSESSMENT_PASSED[] = "assessment_passed";
}  // namespace AdaptiveStop
