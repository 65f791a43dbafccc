/*
 * Drives CWaveIn against a ToneCapture whose clock the test advances, then checks what it buffered
 * and the wave file it writes. Each test starts the recorder, lets RunFor deliver whole blocks and
 * stops it, which delivers one more block. It then reads the buffer size or the saved file's
 * header and samples.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "ide/core/CWaveIn.h"
#include "tests/ide/ToneCapture.h"
#include "tests/platform/TempDir.h"

namespace vqz::ide {
namespace {

// Reads size bytes at offset as a little-endian number, last byte first: the bytes 40 1F give
// 0x1F40, which is 8000.
uint32_t Le(const std::string& bytes, size_t offset, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return v;
}

class WaveIn : public ::testing::Test {
protected:
    test::TempDir tmp;
    test::ToneCapture device;
    // Built on device and declared after it, so it is destroyed before the capture it was given.
    CWaveIn waveIn{device};
};

TEST_F(WaveIn, ASecondOfSoundIsSavedAsAMonoEightKilohertzWaveFile) {
    ASSERT_TRUE(waveIn.Start());
    // At 16000 bytes a second in blocks of 480, 1000 ms gives 1000 * 16000 / 1000 / 480 = 33
    // blocks, the integer division dropping the remainder.
    device.RunFor(1000);
    ASSERT_TRUE(waveIn.Stop());
    // 33 blocks of 30 ms, and the one being filled when the stop came.
    EXPECT_EQ(waveIn.BufferSize(), 34u * 480);
    const std::string path = tmp.file("prompt.wav");
    // Longer than the header alone, so the size check below shows the save leaves none of the old
    // bytes behind.
    test::WriteFile(path, "an older, longer file that the recording replaces entirely....");
    ASSERT_TRUE(waveIn.SaveToWav(path));
    const std::string file = test::ReadFile(path);
    const uint32_t n = 34 * 480;
    ASSERT_EQ(file.size(), 44 + n);
    EXPECT_EQ(file.substr(0, 4), "RIFF");
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(file.substr(36, 4), "data");
    const std::tuple<size_t, int, uint32_t> fields[] = {{4, 4, 36 + n}, {16, 4, 16},   {20, 2, 1},   {22, 2, 1},
                                                        {24, 4, 8000},  {28, 4, 16000}, {32, 2, 2},  {34, 2, 16},
                                                        {40, 4, n}};
    for (const auto& [offset, size, value] : fields) EXPECT_EQ(Le(file, offset, size), value) << "offset " << offset;
    EXPECT_EQ(file.substr(44), device.delivered);
}

TEST_F(WaveIn, CapturesAppendUntilClearedAndAStartWhileRecordingIsRefused) {
    EXPECT_FALSE(waveIn.Stop());  // nothing runs
    ASSERT_TRUE(waveIn.Start());
    EXPECT_FALSE(waveIn.Start());
    EXPECT_EQ(device.starts, 1);
    // 90 ms is 3 blocks and the stop adds a fourth; the 60 ms run below gives 2 plus 1, so 7
    // blocks stay appended in all.
    device.RunFor(90);
    waveIn.Stop();
    EXPECT_FALSE(waveIn.IsRecording());
    ASSERT_TRUE(waveIn.Start());
    device.RunFor(60);
    waveIn.Stop();
    EXPECT_EQ(waveIn.BufferSize(), (4u + 3u) * 480);
    EXPECT_EQ(device.starts, 2);
    waveIn.ClearBuffer();
    EXPECT_EQ(waveIn.BufferSize(), 0u);
    // An empty capture still writes a valid file.
    ASSERT_TRUE(waveIn.SaveToWav(tmp.file("empty.wav")));
    EXPECT_EQ(test::ReadFile(tmp.file("empty.wav")).size(), 44u);
}

TEST_F(WaveIn, WithoutADeviceNothingStartsAndAFileThatCannotBeWrittenIsReported) {
    device.hasDevice = false;
    EXPECT_FALSE(waveIn.Start());
    EXPECT_TRUE(waveIn.NoDevice);
    EXPECT_FALSE(waveIn.IsRecording());
    EXPECT_FALSE(waveIn.Stop());
    std::string error;
    EXPECT_FALSE(waveIn.SaveToWav(tmp.file("no/such/folder/x.wav"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vqz::ide
