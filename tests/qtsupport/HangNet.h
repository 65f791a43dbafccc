#pragma once
// How long a window test waits for what it expects (a window shown, a box, a dialog closed)
// before it calls the program hung. A net, not a judgement of speed: the sanitizer builds and a
// loaded machine make a moment's work many seconds, and the wait ends as soon as the event comes.
namespace vqz::test {

inline constexpr int kHangNetMs = 120'000;

}  // namespace vqz::test
