/*
 * Times decoding 100,000 bytes, cycling through values 32 to 255, from code page 1252 to a QString
 * and encoding them back.
 */
#include "platform/Cp1252.h"

#include <benchmark/benchmark.h>

static void BM_Cp1252RoundTrip(benchmark::State &state)
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text.append(char(32 + i % 224));
    for (auto _ : state) {
        const QString decoded = Cp1252::toUnicode(text);
        benchmark::DoNotOptimize(Cp1252::fromUnicode(decoded));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_Cp1252RoundTrip);
