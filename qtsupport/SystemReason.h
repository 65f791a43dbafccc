#pragma once
// The reason of a failed system call as the programs show it, under their own sentence: the
// common reasons in the message table's words, looked up by their error number, and the
// system's own text for the rest.
#include <QString>

namespace vqz {

// code: an errno value.
QString SystemReason(int code);

}  // namespace vqz
