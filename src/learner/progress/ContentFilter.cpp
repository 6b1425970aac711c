/*
 * Joins two services to answer for the current learner: the profile supplies the year and stream,
 * the curriculum supplies the rules and labels. Both are looked up on each call and nothing is
 * stored, so a changed profile takes effect at the next call.
 */
#include "learner/progress/ContentFilter.h"

#include "learner/progress/Curriculum.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"

namespace {
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
Curriculum* curriculum() { return Services::get<Curriculum>(QStringLiteral("Curriculum")); }
}  // namespace

QString ContentFilter::current_year() const {
    auto* p = profile();
    return p ? p->selected_year() : QString();
}

QString ContentFilter::current_filiere() const {
    auto* p = profile();
    return p ? p->effective_stream() : QString();
}

QString ContentFilter::current_label() const {
    const QString year = current_year();
    auto* c = curriculum();
    if (!c) return year;
    // A year with a single stream shows its own label alone, since the stream would tell nothing
    // more.
    if (c->year_has_no_filiere(year)) return c->year_label(year);
    return c->year_label(year) + QStringLiteral(" — ") + c->filiere_label(current_filiere());
}

bool ContentFilter::passes(const QVariant& item) const {
    auto* c = curriculum();
    return !c || c->item_passes(item, current_year(), current_filiere());
}

QVariantList ContentFilter::filter_items(const QVariantList& items) const {
    auto* c = curriculum();
    if (!c) return items;
    // Read once before the loop, so the whole list is judged for the same year and stream; order
    // and duplicates are kept.
    const QString year = current_year();
    const QString filiere = current_filiere();
    QVariantList kept;
    for (const QVariant& item : items)
        if (c->item_passes(item, year, filiere)) kept << item;
    return kept;
}
