#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

// Runs |action| on the modal dialog of type Dialog as soon as it shows.
template<typename Dialog, typename Action> void whenShown(Action action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the expected dialog is not shown";
            if (modal)
                modal->close(); // never leave the test waiting on a modal loop
            return;
        }
        action(*dialog);
    });
}
