#pragma once
// qorva-bench --window: QORVA with its window on the offscreen platform, in real time on
// the window's loop. Prints the time from start to the main window painted, the resident
// memory with a full monitor shown, and the latency from a record's last byte on a
// pseudo-terminal to its first key event for a minute while the window repaints, each
// with its goal and whether it is met.
namespace qorva::gui {

// 0 when the figures were measured (met or not), 1 when the run could not be made.
int WindowBenchmark();

} // namespace qorva::gui
