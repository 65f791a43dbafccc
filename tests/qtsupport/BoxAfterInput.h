#pragma once
// Checks that an input refused with a real message box (closed by a ModalCloser, as a user would)
// shows its box only once the input's handler has returned: a box's own event loop inside the
// handler runs while the handler still holds its widget.
#include <gtest/gtest.h>

#include <QString>
#include <QTest>
#include <functional>

#include "tests/qtsupport/ModalCloser.h"
#include "tests/qtsupport/HangNet.h"

namespace vqz::test {

// Runs input: no box while its handler runs, then exactly one box with the message.
inline void ExpectOneBoxAfterTheHandler(ModalCloser& closer, const std::function<void()>& input, const QString& message) {
    const size_t before = closer.seen.size();
    input();
    EXPECT_EQ(closer.seen.size(), before) << "a box ran inside the input's handler";
    EXPECT_TRUE(QTest::qWaitFor([&] { return closer.seen.size() > before; }, test::kHangNetMs)) << "no box";
    ASSERT_EQ(closer.seen.size(), before + 1);
    EXPECT_EQ(closer.seen.back().text, message);
}

}  // namespace vqz::test
