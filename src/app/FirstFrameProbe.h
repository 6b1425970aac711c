#pragma once

class Stage;

// For the start-up benchmark, which runs the app as a separate process: when
// QALAMIRO_FIRST_FRAME_PROBE is set, the end of the login screen's first painting prints the line
// "first_frame" on standard output (the benchmark then reads the memory and ends the process).
// Nothing happens otherwise.
namespace FirstFrameProbe {

void install_if_asked(Stage* stage);

}  // namespace FirstFrameProbe
