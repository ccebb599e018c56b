// A settings save interrupted by SIGKILL at any moment, in a child process.
#include "platform/profile.h"
#include "text_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace qorva;

// A writer killed at any moment leaves the old file or the new one, never a mix.
TEST(Profile, AKilledWriterLeavesTheOldOrTheNewFile) {
    const std::string path = testing::TempDir() + "killed-writer.ini";
    ProfileFile oldFile, newFile;
    for (int k = 0; k < 400; ++k) {
        oldFile.WritePrivateProfileString("s" + std::to_string(k % 7), "key" + std::to_string(k),
                                          "old");
        newFile.WritePrivateProfileString("s" + std::to_string(k % 7), "key" + std::to_string(k),
                                          "new value");
    }
    ASSERT_EQ(oldFile.save(path), "");
    for (int round = 0; round < 40; ++round) {
        const pid_t writer = fork();
        if (writer == 0) {
            for (;;) {
                newFile.save(path);
                oldFile.save(path);
            }
        }
        usleep(static_cast<useconds_t>(200 + round * 137 % 3000));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        const std::string now = test::readText(path);
        EXPECT_TRUE(now == oldFile.text() || now == newFile.text()) << "round " << round;
    }
}
