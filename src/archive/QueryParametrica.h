#pragma once
// A query and its bound values: what a search hands on, so that a grid can rebuild it with
// its own filters and order without a value ever being spliced into the SQL text.
#include <QString>
#include <QVariantList>

namespace vel {

struct QueryParametrica {
    QString sql;                 // Jet dialect, one '?' for each value
    QVariantList parametri;      // the values, in the order of the '?'

    bool operator==(const QueryParametrica &) const = default;

    // The text with each value written in as a quoted literal (apostrophes doubled), as a user
    // reads the query: for captions, logs and tests, never executed.
    QString testoLeggibile() const;
};

} // namespace vel
