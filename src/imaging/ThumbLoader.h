#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class TThumbManager;

// One thumbnail to make: the picture's path, its time and its place.
struct ThumbJob
{
    int Index = 0;
    QString Path;
    QDateTime Time;
};

// Makes thumbnails on a thread of its own so that a window stays responsive
// while a folder loads. Jobs run in the order given; each result is handed
// back by the ThumbReady signal (queued to the loader's thread), tagged with
// the request it belongs to, so results of a request that was replaced can
// be told apart and dropped.
class ThumbLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbLoader(TThumbManager &cache, QObject *parent = nullptr);
    ~ThumbLoader() override;

    // Replaces any earlier request by |jobs|; answers the new request's number.
    int Start(std::vector<ThumbJob> jobs);
    // Drops the current request; the picture being read is finished unseen.
    void Stop();
    // Pictures read (not found in the cache) since the loader was made.
    int RenderedCount() const { return m_rendered.load(); }

signals:
    void ThumbReady(int request, int index, const QImage &thumb);
    void Finished(int request);

private:
    void Run();

    TThumbManager &m_cache;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<ThumbJob> m_jobs;
    size_t m_next = 0;
    int m_request = 0;
    bool m_quit = false;
    std::atomic<int> m_rendered { 0 };
    std::thread m_thread;
};
