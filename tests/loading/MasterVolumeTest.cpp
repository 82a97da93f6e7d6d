// Reading the system's output volume: the rounding and the failures (no sound server needed).
#include "loading/MasterVolume.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv7 {
namespace {

// Checks the conversion of a level to a percentage, then two ways in which reading the volume
// fails. Both failure tests point PULSE_SERVER at a socket path in a temporary folder, which has
// to happen before ReadMasterVolume() is called, and look for the failed step in the error text.
TEST(MasterVolumeTest, LevelToPercent) {
    // Not simply level times 100: 0.01 gives 2 and 0.5 gives 51, while 0.005 still gives 0. Levels
    // outside 0 to 1 end at 0 or 100.
    const struct {
        double level;
        int percent;
    } cases[] = {{0.0, 0},     {0.005, 0}, {0.01, 2},  {0.29, 29}, {0.5, 51},
                 {0.994, 100}, {1.0, 100}, {1.5, 100}, {-0.2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MasterVolumePercent(c.level), c.percent) << c.level;
    }
}

TEST(MasterVolumeTest, NoServerNamesTheConnectStep) {
    QTemporaryDir dir;
    const std::string server = "unix:" + dir.filePath("none").toStdString();
    setenv("PULSE_SERVER", server.c_str(), 1);
    const MasterVolumeReading reading = ReadMasterVolume(2000);
    EXPECT_FALSE(reading.ok);
    EXPECT_NE(reading.error.find("pa_context_connect"), std::string::npos) << reading.error;
}

TEST(MasterVolumeTest, SilentServerIsGivenUpAtTheDeadline) {
    // A socket that accepts connections into its backlog and never says a word.
    QTemporaryDir dir;
    const std::string path = dir.filePath("silent").toStdString();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Without listen() the connection would be refused at once, and the deadline would never be
    // reached.
    ASSERT_EQ(::listen(fd, 8), 0);
    setenv("PULSE_SERVER", ("unix:" + path).c_str(), 1);
    const MasterVolumeReading reading = ReadMasterVolume(300);
    ::close(fd);
    EXPECT_FALSE(reading.ok);
    EXPECT_NE(reading.error.find("in time"), std::string::npos) << reading.error;
}

}  // namespace
}  // namespace qv7
