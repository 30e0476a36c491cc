#pragma once

#include "imaging/ThumbManager.h"

#include <atomic>
#include <map>
#include <utility>

// A thumbnail store in memory that, like the compound file, compares names
// without regard to case, and counts its accesses and sessions.
class MemoryThumbStore : public ThumbStore
{
public:
    bool Get(const QString &name, QByteArray &content, QDateTime &time) override
    {
        ++gets;
        const auto found = entries.find(name.toLower());
        if (found == entries.end())
            return false;
        content = found->second.first;
        time = found->second.second;
        return true;
    }
    void Put(const QString &name, const QByteArray &content, const QDateTime &time) override
    {
        ++puts;
        entries[name.toLower()] = { content, time };
    }

    void BeginSession() override { ++sessionsBegun; }
    void EndSession() override { ++sessionsEnded; }

    std::map<QString, std::pair<QByteArray, QDateTime>> entries;
    int gets = 0;
    int puts = 0;
    // Sessions are begun and ended on the loader's thread.
    std::atomic<int> sessionsBegun { 0 };
    std::atomic<int> sessionsEnded { 0 };
};
