// What the log view must show while a file is replayed, worked out apart from the program:
// the reader's line rules and the replay's record loop, written again from their description.
// Used by the bad-input tests and by the replay fuzz target.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace yox_model {

// Lines as the reader hands them out: LF ends a line and is dropped, CR LF counts as LF, a lone
// CR is an ordinary character, 0x1A ends the content, and a line is given in pieces of at most
// `limit` characters. Reads the stream as it goes, so a file of any size costs little memory.
class LineModel {
public:
    struct Line {
        std::string text;
        bool eof = false;
        bool fail = false;
    };

    // A null stream stands for a file that could not be opened.
    explicit LineModel(std::istream* in) : m_in(in), m_fail(in == nullptr) {}

    Line Next(std::size_t limit = 349) {
        Line line;
        if (m_eof || m_fail) {
            m_fail = true;
            line.eof = m_eof;
            line.fail = true;
            return line;
        }
        while (line.text.size() < limit) {
            const int c = Get();
            if (c < 0) {
                m_eof = true;
                m_fail = line.text.empty();
                break;
            }
            if (c == '\n')
                break;
            if (c == '\r' && Peek() == '\n') {
                Get();
                break;
            }
            line.text += static_cast<char>(c);
        }
        line.eof = m_eof;
        line.fail = m_fail;
        return line;
    }

private:
    static constexpr int kEndOfText = 0x1a;

    int Peek() {
        if (m_end)
            return -1;
        if (m_pos == m_len) {
            m_in->read(m_block, sizeof m_block);
            m_len = static_cast<std::size_t>(m_in->gcount());
            m_pos = 0;
            if (m_len == 0)
                return -1;
        }
        const int c = static_cast<unsigned char>(m_block[m_pos]);
        return c == kEndOfText ? -1 : c;
    }
    int Get() {
        const int c = Peek();
        if (c < 0)
            m_end = true;
        else
            ++m_pos;
        return c;
    }

    std::istream* m_in;
    char m_block[4096];
    std::size_t m_pos = 0;
    std::size_t m_len = 0;
    bool m_end = false;
    bool m_eof = false;
    bool m_fail;
};

// The replay: Show Log empties the view and reads the first record; each Next State Trans.
// ends viewing when the reader is at its end, else reads the next record and ends viewing
// when that reached the end. A record is read line after line until an empty line (the line's
// text stops at a NUL, as the program's strings do) or a line that met the end; the lines
// before it, each with LF, are what the view shows. A record without lines leaves the view as
// it was. A failed reader never reaches its end: viewing lasts until Quit.
class ReplayModel {
public:
    struct View {
        bool ended = false;
        std::string text;       // its first `keep` characters
        std::size_t length = 0; // of the whole text
    };

    ReplayModel(std::istream* in, std::size_t keep = 1 << 20) : m_lines(in), m_keep(keep) {}

    View ShowLog() {
        m_view = View{};
        ReadRecord();
        return m_view;
    }

    View Next() {
        if (!m_eof)
            ReadRecord();
        if (m_eof)
            m_view = View{true, {}, 0};
        return m_view;
    }

private:
    void ReadRecord() {
        View record;
        bool any = false;
        LineModel::Line line = m_lines.Next();
        for (;;) {
            const std::string text = line.text.substr(0, line.text.find('\0'));
            if (text.empty() || line.eof)
                break;
            Append(record, text);
            Append(record, "\n");
            any = true;
            line = m_lines.Next();
        }
        m_eof = line.eof;
        if (any)
            m_view = std::move(record);
    }

    void Append(View& view, const std::string& text) const {
        if (view.text.size() < m_keep)
            view.text.append(text, 0, m_keep - view.text.size());
        view.length += text.size();
    }

    LineModel m_lines;
    std::size_t m_keep;
    bool m_eof = false;
    View m_view;
};

// Whether the view's text is the one the model says. A record short enough for any view is
// shown whole; of a longer one the program may keep only the beginning, but a good part of it.
inline constexpr std::size_t kShownWhole = 16 * 1024;
inline bool ViewMatches(const std::string& shown, const ReplayModel::View& model) {
    if (model.length <= kShownWhole)
        return shown == model.text;
    return shown.size() >= kShownWhole && shown.size() <= model.text.size() &&
           model.text.compare(0, shown.size(), shown) == 0;
}

} // namespace yox_model
