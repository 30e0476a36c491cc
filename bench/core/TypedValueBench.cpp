/*
 * Times the typed-value stream both ways over 100,000 values: one benchmark writes them into a
 * fresh in-memory buffer each round, the other writes them once and reads the same bytes back each
 * round. writeValues and readValues walk the same five-step cycle of i % 5, so the reader asks for
 * each type in the order it was written; changing one function without the other breaks the read.
 */
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kValues = 100000;

// A mix like a design file's: mostly Singles and Integers, some Strings.
void writeValues(TypedValueWriter &writer)
{
    const QString name = QStringLiteral("Etikett Größe 1");
    for (int i = 0; i < kValues; ++i) {
        // Steps 0 and 1 write Singles, 2 an Integer, 3 a Boolean and 4 the string, so 100,000
        // values give 40,000 Singles and 20,000 of each other kind.
        switch (i % 5) {
        case 0:
        case 1:
            writer.WriteSingle(float(i) * 0.25f);
            break;
        case 2:
            writer.WriteInteger(i % 30000);
            break;
        case 3:
            // The indices with i % 5 == 3 alternate in parity (3, 8, 13, ...), so the Booleans
            // alternate false, true.
            writer.WriteBoolean(i % 2 == 0);
            break;
        default:
            writer.WriteString(name);
            break;
        }
    }
}

void readValues(TypedValueReader &reader)
{
    for (int i = 0; i < kValues; ++i) {
        switch (i % 5) {
        case 0:
        case 1:
            benchmark::DoNotOptimize(reader.ReadSingle());
            break;
        case 2:
            benchmark::DoNotOptimize(reader.ReadInteger());
            break;
        case 3:
            benchmark::DoNotOptimize(reader.ReadBoolean());
            break;
        default:
            benchmark::DoNotOptimize(reader.ReadString());
            break;
        }
    }
}

} // namespace

static void BM_TypedValuesWrite(benchmark::State &state)
{
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        writeValues(writer);
        benchmark::DoNotOptimize(buffer.data().size());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_TypedValuesWrite)->Unit(benchmark::kMillisecond);

static void BM_TypedValuesRead(benchmark::State &state)
{
    QBuffer source;
    source.open(QIODevice::WriteOnly);
    // The bytes are made once, before the timed loop, so only reading is measured.
    TypedValueWriter writer(source);
    writeValues(writer);
    const QByteArray bytes = source.data();
    for (auto _ : state) {
        QBuffer buffer;
        // A fresh buffer over the same bytes, so each round reads from the start.
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TypedValueReader reader(buffer);
        readValues(reader);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_TypedValuesRead)->Unit(benchmark::kMillisecond);
