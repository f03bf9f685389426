/*
 * Checks a lock held under a name, one holder at a time per name, through a file under the runtime
 * folder. Two objects of one name compete even within one process, while other names stay
 * independent. A killed holder process frees the lock, and without XDG_RUNTIME_DIR the file moves
 * to a per-user folder under /tmp.
 */
#include "platform/SingleInstanceLock.h"
#include "tests/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

class SingleInstanceLockTest : public TempEnvTest
{
};

TEST_F(SingleInstanceLockTest, OnlyOneHolderAtATime)
{
    SingleInstanceLock first("LumoOneCopyMutex");
    SingleInstanceLock second("LumoOneCopyMutex");
    SingleInstanceLock other("wordbenchMutex");
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(first.filePath(), runtimeDir() + "/LumoOneCopyMutex");
    EXPECT_FALSE(second.tryLock());
    EXPECT_TRUE(other.tryLock()) << "locks of other names are independent";
    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST_F(SingleInstanceLockTest, ReleasedWhenTheHolderProcessIsKilled)
{
    SingleInstanceLock lock("wordbenchMutex");
    QProcess holder;
    // flock(1) takes the same kind of lock another copy of our programs would.
    holder.start("flock", {"--no-fork", lock.filePath(), "sleep", "60"});
    ASSERT_TRUE(holder.waitForStarted());
    // Wait until the other process holds the lock (it starts sleeping only after taking it).
    bool held = false;
    for (int i = 0; i < 200 && !held; ++i) {
        // A successful tryLock means the other process has not taken the lock yet, so it is let go
        // at once to leave the way free; 200 tries 20 ms apart give it about four seconds.
        held = !lock.tryLock();
        if (!held)
            lock.unlock();
        if (!held)
            usleep(20000);
    }
    ASSERT_TRUE(held);
    // The holder gets no chance to unlock, so only its exit can free the lock before the tryLock
    // below.
    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(lock.tryLock());
}

TEST_F(SingleInstanceLockTest, FallsBackToAPrivateFolderUnderTmp)
{
    qunsetenv("XDG_RUNTIME_DIR");
    SingleInstanceLock lock("LumoOneCopyMutex");
    ASSERT_TRUE(lock.tryLock());
    const QFileInfo folder(QFileInfo(lock.filePath()).path());
    EXPECT_EQ(folder.filePath(), QStringLiteral("/tmp/lumo-%1").arg(getuid()));
    // The folder must not be writable by group or others, since any user can make entries under
    // /tmp.
    EXPECT_EQ(folder.permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
}
