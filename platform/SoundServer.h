#pragma once
// Whether the sound server that the recorder and the player reach through the sound system is
// there to be reached. A system without a device found may simply have no server running; the
// user is then told to start it rather than to look for a device.
#include <string>

namespace vqz {

// Why no sound server can be reached: the sockets a client of the sound server looks at (the
// PULSE_SERVER variable's local servers, else the user's runtime folder, the per-machine
// runtime link in the home folder and the system-wide socket), each with the system's reason.
// Empty when one of them answers, or when a network server is named (which cannot be told
// without the sound system itself).
std::string SoundServerProblem();

}  // namespace vqz
