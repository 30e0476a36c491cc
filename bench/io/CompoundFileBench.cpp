/*
 * Times the compound container of keyed subfiles in three ways: writing 1,000 subfiles into a
 * newly created file, reading all of them back through one open container, and opening the
 * container to fetch a single subfile before closing it. putAll is the timed body of the put
 * benchmark and also fills the file before either read benchmark starts, so every lookup asks for
 * a key that putAll wrote. Each container is closed explicitly before it leaves scope.
 */
#include "io/KVCompoundFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSubfiles = 1000;

// Thumbnail-like keys spread over a few folders, 3 KB to 9 KB each.
QString key(int i)
{
    // i % 10 picks the folder and i keeps each key distinct, so key(23) is photo23 in album3; the
    // same i always gives the same key, which lets the read benchmarks find what putAll stored.
    return QStringLiteral("C:\\pictures\\album%1\\photo%2.jpg").arg(i % 10).arg(i);
}

QByteArray content(int i)
{
    // The size cycles through 3000, 5000, 7000 and 9000 bytes with i % 4, and the content is one
    // letter repeated; i = 27 gives 9000 bytes of 'b'.
    return QByteArray(3000 + (i % 4) * 2000, char('a' + i % 26));
}

void putAll(const QString &file)
{
    TKVCompoundFile container(file, TKVCompoundFile::OpenMode::Create);
    // The clock is read once, so all 1,000 subfiles carry the same time and the loop does not read
    // it per subfile.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kSubfiles; ++i)
        container.PutSubfile(key(i), content(i), now);
    container.Close();
}

} // namespace

static void BM_CompoundFilePut(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cache.dat"));
    // Every iteration rewrites the same path, and the QTemporaryDir removes it when the function
    // returns.
    for (auto _ : state)
        putAll(file);
    state.SetItemsProcessed(state.iterations() * kSubfiles);
}
BENCHMARK(BM_CompoundFilePut)->Unit(benchmark::kMillisecond);

static void BM_CompoundFileGet(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cache.dat"));
    // The file is filled once before timing, so the loop times only opening, reading and closing.
    putAll(file);
    for (auto _ : state) {
        TKVCompoundFile container(file, TKVCompoundFile::OpenMode::OpenReadWrite);
        QByteArray bytes;
        QDateTime time;
        for (int i = 0; i < kSubfiles; ++i) {
            // A false return means a key written by putAll was not found, and the run is reported
            // as an error.
            if (!container.GetSubfile(key(i), bytes, time))
                state.SkipWithError("subfile missing");
        }
        container.Close();
    }
    state.SetItemsProcessed(state.iterations() * kSubfiles);
}
BENCHMARK(BM_CompoundFileGet)->Unit(benchmark::kMillisecond);

// The cache's usual access: open, look one picture up, close.
static void BM_CompoundFileSingleLookup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cache.dat"));
    putAll(file);
    int i = 0;
    for (auto _ : state) {
        TKVCompoundFile container(file, TKVCompoundFile::OpenMode::OpenReadWrite);
        QByteArray bytes;
        QDateTime time;
        // i++ % kSubfiles walks the keys in order and wraps after 999, so each lookup hits a
        // different subfile than the one before it.
        benchmark::DoNotOptimize(container.GetSubfile(key(i++ % kSubfiles), bytes, time));
        container.Close();
    }
}
BENCHMARK(BM_CompoundFileSingleLookup)->Unit(benchmark::kMicrosecond);
