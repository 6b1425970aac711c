/*
 * Declares a full-screen reader that works on one exam paper held as JSON and shows it in one of
 * several modes, chosen by number. Exercises are addressed in two ways: by 0-based index for
 * jumping, panels and points, and by string id for the pupil's drafts and self-marks. exercise_id
 * turns the first into the second, so a caller goes from index to id before it reads or sets a
 * draft or a mark.
 */
#pragma once
#include "engine/Layer.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <memory>

class ConfigFile;
class FrameTimer;
class QComboBox;
class QScrollArea;
class QVBoxLayout;
class QLabel;

// One full mock Bac paper over the exam papers screen: read it whole, write a draft per exercise,
// study the detailed correction, then mark oneself. Drafts and self-marks stay on the device in
// bac_paper_drafts.cfg, one section per paper, so a paper can be taken up again later; no XP.
class BacPaperReader : public Layer {
    Q_OBJECT
public:
    static constexpr int LAYER = 175;
    static inline const QString DRAFT_PATH = QStringLiteral("bac_paper_drafts.cfg");
    static constexpr double SAVE_DELAY = 0.45;
    static inline const QStringList MODES{QStringLiteral("الموضوع كاملاً"), QStringLiteral("مسودة الحل"),
                                          QStringLiteral("التصحيح المفصل"), QStringLiteral("تقدير ذاتي")};
    static inline const QString JUMP_FIRST = QStringLiteral("انتقل إلى تمرين…");

    explicit BacPaperReader(QWidget* parent = nullptr);
    // Declared here and defined out of line because the unique_ptr members point to types that are
    // only forward-declared in this header, and deleting them needs the full types.
    ~BacPaperReader() override;

    void open(const nlohmann::json& paper);
    Q_INVOKABLE void set_mode(int mode);
    Q_INVOKABLE void _close();
    void _save();
    void jump_to(int exercise);  // 0-based
    void open_statement(int exercise);
    void open_correction(int exercise);

    int mode() const { return _mode; }
    int exercise_count() const { return int(_ids.size()); }
    // An index outside the list gives an empty string instead of failing.
    QString exercise_id(int i) const { return _ids.value(i); }
    QString draft(const QString& id) const { return _drafts.value(id); }
    // An exercise without a stored mark reads as 0.0, the same as one marked zero.
    double mark(const QString& id) const { return _marks.value(id, 0.0); }
    void set_draft(const QString& id, const QString& text);
    void set_mark(const QString& id, double mark);
    QString total_text() const;
    QString paper_number() const;
    QScrollArea* scroll() const { return _scroll; }
    QWidget* exercise_panel(int i) const;
    QComboBox* jump_list() const { return _jump; }
    FrameTimer* save_timer() const { return _save_timer; }

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void build();
    void rebuild_body();
    void add_panel(int i);
    void add_figure(QVBoxLayout* column, const nlohmann::json& exercise);
    QLabel* line(const QString& text, int px, QWidget* parent, bool bold = false);
    void changed();
    const nlohmann::json& exercise(int i) const;
    double points(int i) const;
    QString title(int i) const;

    std::unique_ptr<nlohmann::json> _paper;
    std::unique_ptr<ConfigFile> _file;
    QString _exam_id;
    QStringList _ids;
    QHash<QString, QString> _drafts;
    QHash<QString, double> _marks;
    int _mode = 0;
    bool _opened = false;
    bool _closing = false;
    double _unit = 1.0;
    FrameTimer* _save_timer = nullptr;
    QComboBox* _modes = nullptr;
    QComboBox* _jump = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _body = nullptr;
    QLabel* _total = nullptr;
    // Each QPointer turns null when its panel is destroyed, so test an entry before using it.
    QList<QPointer<QWidget>> _panels;
};
