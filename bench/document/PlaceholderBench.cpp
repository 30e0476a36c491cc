// Placeholder expansion on a long text figure.
#include "document/SuchTabelle.h"

#include <benchmark/benchmark.h>

namespace {

// About 100 KB of text with a placeholder, an unknown name and a lone brace
// on every line.
QString longText()
{
    const QString line = QStringLiteral("Titel {lfdNr} von {GesNr}, gedruckt am {DatumLang} {Xyz} } ende\n");
    QString text;
    while (text.size() < 100 * 1024)
        text += line;
    return text;
}

} // namespace

static void BM_ExpandPlaceholders100KB(benchmark::State &state)
{
    const TSuchTabelle table = CreateSearchTable(QDate(2024, 3, 5));
    const QString text = longText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandPlaceholders(text, table));
    state.SetBytesProcessed(state.iterations() * text.size() * qint64(sizeof(QChar)));
}
BENCHMARK(BM_ExpandPlaceholders100KB);

// One unclosed brace in front of 100 KB: the name runs to the end.
static void BM_ExpandUnclosedBrace100KB(benchmark::State &state)
{
    const TSuchTabelle table = CreateSearchTable(QDate(2024, 3, 5));
    const QString text = QStringLiteral("{") + longText();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandPlaceholders(text, table));
}
BENCHMARK(BM_ExpandUnclosedBrace100KB);
