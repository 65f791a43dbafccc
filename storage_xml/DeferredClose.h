#pragma once
// The last close of a file whose name a rename gave to its new version frees the file's blocks,
// and on some disks (those that discard freed blocks) that waits about as long as a flush. No
// reply depends on it, so such descriptors are closed on a thread of the plug-in's own.
namespace vqz::storage {

// Takes the descriptor and closes it soon. When too many wait already, or no thread can be
// started, it is closed at once.
void CloseLater(int fd);

// Returns once every descriptor handed over so far is closed.
void WaitForDeferredCloses();

}  // namespace vqz::storage
