#pragma once

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;
class TLocalizer;

// What makes a window a translated form. Dialogs derive from TLocalizerForm;
// windows built on another widget class (the main window, the design window)
// derive from both that class and this one, passing themselves:
//
//   class MainWindow : public QMainWindow, public TranslatableForm
//   {
//   public:
//       MainWindow() : TranslatableForm(this, QStringLiteral("TMaster")) { ... }
//       void AfterTranslate() override;
//   };
//
// The form's texts are looked up in the section named by the form's class
// (or the given section name), under the object names of its widgets and
// actions. The form is translated once before it is first shown (or earlier
// through translateForm()), and again on every language switch.
class TranslatableForm
{
public:
    explicit TranslatableForm(QWidget *widget, QString sectionName = QString());
    virtual ~TranslatableForm();
    TranslatableForm(const TranslatableForm &) = delete;
    TranslatableForm &operator=(const TranslatableForm &) = delete;

    QWidget *formWidget() const { return m_widget; }
    // The section of the language tables: the given name, else the widget's
    // class name (so a form without its own Q_OBJECT must pass a name).
    QString sectionName() const;
    // The form's own key prefix: its object name, else the section name
    // without a leading "T" ("TDlgInfo" -> "DlgInfo").
    QString componentName() const;
    bool isTranslated() const { return m_translated; }

    // Called after each translation of the form, for texts built from
    // translated captions or looked up with GetText.
    virtual void AfterTranslate() { }

    // Translates the form now, unless that happened already. Constructors
    // call it at their end when they need translated texts before the form
    // is shown.
    void translateForm();

private:
    friend class TLocalizer;
    class PolishWatcher;

    QWidget *m_widget;
    QString m_sectionName;
    QPointer<TLocalizer> m_localizer;
    std::unique_ptr<PolishWatcher> m_watcher;
    bool m_translated = false;
};
