#pragma once
#include <QObject>
#include <QString>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

// Loads the packaged flashcard banks (flashcards/<name>.json, a JSON array of cards), keeps them in
// a cache bounded by the characters of their file text with least-recently-used eviction, and
// hands out views of a bank. Views are shared with the cache and read only.
class FlashcardManager : public QObject {
    Q_OBJECT
public:
    using Cards = std::shared_ptr<const nlohmann::json>;  // never null; an empty array when unavailable
    static constexpr qint64 CACHE_BUDGET_BYTES = 4 * 1024 * 1024;
    static constexpr qint64 MAX_BANK_BYTES = 32 * 1024 * 1024;  // a bank file longer than this is refused

    explicit FlashcardManager(QObject* parent = nullptr);
    ~FlashcardManager() override;

    Q_INVOKABLE void preload_flashcards_file(const QString& file_name);
    Cards get_all_flashcards(const QString& file_name);
    Cards get_mcq_flashcards(const QString& file_name);
    Cards get_open_problems(const QString& file_name);
    Cards get_filtered_flashcards(const QString& file_name);
    Cards get_filtered_mcq(const QString& file_name);
    Cards get_filtered_input_problems(const QString& file_name);

    static bool is_mcq(const nlohmann::json& card);
    static bool is_open_problem(const nlohmann::json& card);
    static std::string card_id(const nlohmann::json& card);  // the "id" as text; empty without one

    bool is_cached(const QString& file_name) const;
    qint64 cached_charge() const;
    int file_reads() const;  // packaged files read so far

private:
    struct Bank;
    Bank* _bank(const QString& file_name);
    Cards _filtered(Bank& bank, int view, const Cards& cards);
    struct State;
    std::unique_ptr<State> _s;
};
