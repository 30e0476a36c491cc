#pragma once

#include "app/DesignWindow.h"
#include "document/Etikett.h"
#include "platform/LocalizedError.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <memory>

// A design window with no design in it: it records what the main window asks
// of it and answers close queries from a script, as the real window's
// unsaved-changes question would.
class FakeDesignWindow : public DesignWindow
{
public:
    FakeDesignWindow()
        : m_widget(new QWidget)
    { }

    QWidget &widget() const { return *m_widget; }

    QWidget &Widget() override { return *m_widget; }
    QString FileName() const override { return m_fileName; }
    void SetFileName(const QString &path) override
    {
        m_fileName = path;
        m_widget->setWindowTitle(QFileInfo(path).fileName());
    }
    bool Named() const override { return m_named; }
    void SetNamed(bool named) override { m_named = named; }
    bool Modified() const override { return modified; }
    bool CloseQuery() override
    {
        ++closeQueries;
        if (closeAnswers.empty())
            return true;
        const bool answer = closeAnswers.front();
        closeAnswers.pop_front();
        return answer;
    }
    // Files whose name holds "damaged" fail to load.
    void LoadFile(const QString &path) override
    {
        if (path.contains(QLatin1String("damaged")))
            throw LocalizedError(QStringLiteral("cannot load ") + path);
        loaded = path;
    }
    void ApplyStock(const TEtikett &stock) override { m_stock = stock; }
    const TEtikett &Stock() const override { return m_stock; }
    void FitPage() override { }
    bool RunCommand(const QString &name) override
    {
        commands << name;
        return true;
    }
    CommandState StateOf(const QString &name) const override { return states.value(name, defaultState); }
    int Tool() const override { return tool; }
    void SetTool(int t, const QString &) override { tool = t; }
    void ApplyPenColor(TColor color) override { applied << QStringLiteral("pen %1").arg(color); }
    void ApplyPenWidth(float mm) override { applied << QStringLiteral("width %1").arg(mm); }
    void ApplyFillColor(TColor color) override { applied << QStringLiteral("fill %1").arg(color); }
    void ApplyFill(const TFillData &) override { applied << QStringLiteral("fill data"); }
    void ApplyFontName(const QString &name) override { applied << QStringLiteral("font ") + name; }
    void ApplyFontSize(int points) override { applied << QStringLiteral("size %1").arg(points); }
    void ApplyFontStyle(int style, int changed) override
    {
        applied << QStringLiteral("style %1 %2").arg(style).arg(changed);
    }
    void ApplyFontColor(TColor color) override { applied << QStringLiteral("font colour %1").arg(color); }
    void ApplyTextAlign(int h, int v) override { applied << QStringLiteral("align %1 %2").arg(h).arg(v); }
    void ZoomBy(double delta) override { applied << QStringLiteral("zoom %1").arg(delta); }
    void Repaint() override { }
    void FocusView() override { }

    QStringList commands;
    QStringList applied;
    QHash<QString, CommandState> states;
    CommandState defaultState { true, true, false, {} };
    QString loaded;
    bool modified = false;
    // The answers to the close queries, in order; an empty script closes.
    std::deque<bool> closeAnswers;
    int closeQueries = 0;
    int tool = 0;

private:
    // Owned by the MDI area once shown; the main window drops this object
    // when the widget goes.
    QPointer<QWidget> m_widget;
    QString m_fileName;
    bool m_named = false;
    TEtikett m_stock;
};
