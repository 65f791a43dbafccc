#pragma once
// How anything outside a model names the model's actions and ports: by identity, looked up in
// the model each time it is used. An undo, a redo or a load rebuilds every action and link of
// the model; an identity survives that rebuild (a snapshot keeps its actions' keys), while a
// pointer would be left pointing at freed memory.
#include <cstdint>

namespace vqz::ide {

// An action's identity: given when the action joins a model, kept by the model's snapshots.
// 0 names no action.
using ActionKey = uint32_t;

// A port: its action's key and its number, -1 for the input port.
struct PortRef {
    ActionKey action = 0;
    int32_t port = -1;
    bool operator==(const PortRef&) const = default;
    explicit operator bool() const { return action != 0; }
};

}  // namespace vqz::ide
