#include "support/AppFixture.h"

#include "lessons/answers/GlobalMathValidator.h"

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// The reference of a spec written as a pupil would type it.
QString as_typed(const json& spec) {
    const std::string type = spec.value("type", "");
    const json& value = spec["value"];
    const auto item = [](const json& v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()); };
    if (type == "boolean") return value.get<bool>() ? QStringLiteral("vrai") : QStringLiteral("faux");
    if (value.is_array()) {
        QStringList items;
        for (const json& v : value) items << item(v);
        return (type == "set" ? QStringLiteral("{%1}") : QStringLiteral("(%1)")).arg(items.join(u';'));
    }
    return item(value);
}

// Every typed-answer card the app ships accepts its own reference and each listed spelling, and
// refuses an answer that is plainly off.
class PackagedCardsTest : public AppFixture {};

TEST_F(PackagedCardsTest, EveryCardAcceptsItsOwnAnswers) {
    const QDir banks(source_path("data/flashcards/ported"));
    int cards = 0;
    for (const QString& name : banks.entryList({"*.json"}, QDir::Files)) {
        if (name.startsWith('_')) continue;  // the series' manifest and index, no banks of cards
        QFile f(banks.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const json bank = json::parse(f.readAll().toStdString(), nullptr, false);
        ASSERT_TRUE(bank.is_array()) << name.toStdString();
        for (const json& card : bank) {
            if (card.value("validation", "") != "input") continue;
            ++cards;
            const json& spec = card["answer_spec"];
            const std::string id = card.value("id", "");
            EXPECT_EQ(GlobalMathValidator::grade(spec, as_typed(spec)).status, "correct") << id << " " << as_typed(spec).toStdString();
            for (const json& accepted : spec.value("accepted", json::array()))
                EXPECT_EQ(GlobalMathValidator::grade(spec, QString::fromStdString(accepted.get<std::string>())).status, "correct")
                    << id << " " << accepted;
            EXPECT_NE(GlobalMathValidator::grade(spec, QStringLiteral("123456.789")).status, "correct") << id;
        }
    }
    EXPECT_GT(cards, 200);
}

}  // namespace
