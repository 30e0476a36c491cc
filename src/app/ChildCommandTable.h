#pragma once

#include "app/CommandState.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

// One command of the design window: the menu item that runs it, the item of
// the context menu that runs it too (if any), what it does and how it shows
// at the moment. A new command, for a new figure kind too, is one entry.
struct ChildCommand
{
    QString menuItem;
    QString popupItem;
    std::function<void()> run;
    // Visible, enabled, checked and caption now; without it the command is
    // always available.
    std::function<CommandState()> state;
};

// The design window's commands, found by either of their item names.
class ChildCommandTable
{
public:
    // Adds |command|, replacing the entry of the same menu item.
    void Add(ChildCommand command)
    {
        const auto known = m_index.find(command.menuItem);
        if (known != m_index.end()) {
            const size_t at = known->second;
            if (!m_entries[at].popupItem.isEmpty())
                m_index.erase(m_entries[at].popupItem);
            m_entries[at] = std::move(command);
            Index(at);
            return;
        }
        m_entries.push_back(std::move(command));
        Index(m_entries.size() - 1);
    }

    // The entry whose menu or context-menu item is |name|; null if none.
    const ChildCommand *Find(const QString &name) const
    {
        const auto found = m_index.find(name);
        return found == m_index.end() ? nullptr : &m_entries[found->second];
    }
    bool Contains(const QString &name) const { return m_index.count(name) > 0; }

    // How the command named |name| shows; a name without a command shows
    // disabled.
    CommandState StateOf(const QString &name) const
    {
        const ChildCommand *command = Find(name);
        if (!command) {
            CommandState unknown;
            unknown.enabled = false;
            return unknown;
        }
        if (command->state)
            return command->state();
        CommandState available;
        available.enabled = true;
        return available;
    }

    const std::vector<ChildCommand> &Entries() const { return m_entries; }

private:
    void Index(size_t at)
    {
        m_index[m_entries[at].menuItem] = at;
        if (!m_entries[at].popupItem.isEmpty())
            m_index[m_entries[at].popupItem] = at;
    }

    std::vector<ChildCommand> m_entries;
    std::map<QString, size_t> m_index;
};
