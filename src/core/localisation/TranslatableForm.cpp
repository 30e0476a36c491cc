/*
 * Links a widget to the localizer so that it is translated once, just before it is first shown.
 * The constructor registers the form and installs a polish watcher on the widget. When that widget
 * is polished, the watcher calls translateForm, which translates only on its first call. The
 * destructor unregisters the form only while the localizer object still exists, which m_localizer
 * tracks as a QPointer.
 */
#include "core/localisation/TranslatableForm.h"

#include "core/localisation/Localizer.h"

#include <QEvent>
#include <QWidget>

// Translates the form when Qt polishes it, just before it is first shown:
// by then the derived class has built all its widgets.
class TranslatableForm::PolishWatcher : public QObject
{
public:
    explicit PolishWatcher(TranslatableForm &form)
        : m_form(form)
    { }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the form's own widget counts. Returning false lets Qt go on polishing it as usual.
        if (event->type() == QEvent::Polish && watched == m_form.formWidget())
            m_form.translateForm();
        return false;
    }

private:
    TranslatableForm &m_form;
};

TranslatableForm::TranslatableForm(QWidget *widget, QString sectionName)
    : m_widget(widget)
    , m_sectionName(std::move(sectionName))
    , m_localizer(&Localizer())
    , m_watcher(std::make_unique<PolishWatcher>(*this))
{
    m_widget->installEventFilter(m_watcher.get());
    m_localizer->registerForm(this);
}

TranslatableForm::~TranslatableForm()
{
    // The QPointer reads null once the localizer has been destroyed, so there is nothing left to
    // unregister from.
    if (m_localizer)
        m_localizer->unregisterForm(this);
}

QString TranslatableForm::sectionName() const
{
    if (!m_sectionName.isEmpty())
        return m_sectionName;
    // The class name comes from the widget's meta-object, so a derived class without its own
    // Q_OBJECT reports its nearest base that has one.
    return QString::fromLatin1(m_widget->metaObject()->className());
}

QString TranslatableForm::componentName() const
{
    if (!m_widget->objectName().isEmpty())
        return m_widget->objectName();
    const QString section = sectionName();
    return section.startsWith(u'T') ? section.mid(1) : section;
}

void TranslatableForm::translateForm()
{
    if (m_translated || !m_localizer)
        return;
    // The flag is set before translating, so a polish or a direct call arriving during
    // TranslateForm returns at once instead of translating twice.
    m_translated = true;
    m_localizer->TranslateForm(*this);
}
