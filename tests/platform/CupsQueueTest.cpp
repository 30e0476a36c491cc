// The CUPS state of a queue becomes the status word the print dialogs show.
#include "platform/printing/CupsQueue.h"

#include <gtest/gtest.h>

namespace {

struct StatusCase
{
    int state;
    QStringList reasons;
    quint32 word;
};

void PrintTo(const StatusCase &c, std::ostream *os)
{
    *os << "state" << c.state << '_' << c.reasons.join(u'_').toStdString();
}

class CupsStatusWord : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(CupsStatusWord, MapsStateAndReasonsToSpoolerBits)
{
    const StatusCase &c = GetParam();
    EXPECT_EQ(cupsStatusWord(c.state, c.reasons), c.word);
}

INSTANTIATE_TEST_SUITE_P(Cases, CupsStatusWord,
    ::testing::Values(StatusCase { 3, {}, 0 }, StatusCase { 4, {}, 0x400 },
        StatusCase { 5, { "paused" }, 0x1 }, StatusCase { 3, { "media-empty-error" }, 0x10 },
        StatusCase { 3, { "media-jam-error", "door-open" }, 0x400008 },
        StatusCase { 3, { "toner-low-warning" }, 0x20000 },
        // An error CUPS names but the spooler has no bit for still means "not ready".
        StatusCase { 3, { "spool-area-full-error" }, 0x2 },
        // Vendor reports are informational.
        StatusCase { 3, { "com.example-cleaning-report" }, 0 }));

} // namespace
