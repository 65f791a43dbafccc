#pragma once
// TCP sockets on the loopback address for tests. Ports are always ones the system picked for a
// socket that keeps them, never a number chosen beforehand that another process could take.
#include <cstdint>
#include <netinet/in.h>

namespace vqz::test {

// 127.0.0.1 at port; port 0 lets the system pick one at bind.
sockaddr_in LoopbackAddress(std::uint16_t port);
// A socket listening on 127.0.0.1 at a port the system picked (see LocalPort); -1 on failure.
int ListenOnLoopback(int backlog);
// The port a bound socket holds; 0 when it cannot be read.
std::uint16_t LocalPort(int fd);
// Connects a socket made by the caller (who may tune it first) to 127.0.0.1:port.
bool ConnectToLoopback(int fd, std::uint16_t port);

}  // namespace vqz::test
