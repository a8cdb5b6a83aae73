/*
 * Turns markup into a flat list of styled spans and writes such a list back as markup. tokenize()
 * cuts the input into text and tag tokens; parse_bbcode() then pairs the tags and walks the tokens
 * again, keeping the open tags in a list from which each span's style is built. A tag that fails a
 * check at either stage is not dropped: its raw characters become text. append_span() merges
 * neighbouring texts of equal style, which keeps documents comparable span by span.
 */
#include "engine/ui/rich_text.hpp"

#include <cstdlib>

namespace engine {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Center, Right, Color, Url, Image };

// One piece of markup. matched starts false and is set once a tag has its partner; the span pass
// shows a tag that is still unmatched as its raw text.
struct Token {
    enum class Type : std::uint8_t { Text, Open, Close } type = Type::Text;
    std::string text;  // Text: characters; Open/Close: the raw markup, shown when unmatched
    TagKind tag = TagKind::Bold;
    std::string arg;
    bool has_arg = false;
    bool matched = false;
    Color color;
    Vec2 size;  // [img=WxH]
    std::string image;  // [img] content
};

std::optional<TagKind> tag_of(std::string_view name) {
    if (name == "b") return TagKind::Bold;
    if (name == "i") return TagKind::Italic;
    if (name == "center") return TagKind::Center;
    if (name == "right") return TagKind::Right;
    if (name == "color") return TagKind::Color;
    if (name == "url") return TagKind::Url;
    if (name == "img") return TagKind::Image;
    return std::nullopt;
}

// Accepts digits on both sides of the first 'x': "32x16" gives {32, 16}, while "32x", "1x2x3" and
// "-4x4" give nothing. The limit of five digits keeps atoi far from overflow.
std::optional<Vec2> parse_size(std::string_view s) {
    const auto x = s.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto num = [](std::string_view t) -> std::optional<float> {
        if (t.empty() || t.size() > 5) return std::nullopt;
        for (char c : t)
            if (c < '0' || c > '9') return std::nullopt;
        return static_cast<float>(std::atoi(std::string(t).c_str()));
    };
    auto w = num(s.substr(0, x)), h = num(s.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Vec2{*w, *h};
}

// Extends the last token if it is text, so rejected tags and literal brackets join the characters
// around them instead of splitting the run.
void push_text(std::vector<Token>& out, std::string_view text) {
    if (text.empty()) return;
    if (!out.empty() && out.back().type == Token::Type::Text) out.back().text.append(text);
    else {
        Token t;
        t.text = std::string(text);
        out.push_back(std::move(t));
    }
}

std::vector<Token> tokenize(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find('[', i);
        if (open == std::string_view::npos) {
            push_text(out, s.substr(i));
            break;
        }
        push_text(out, s.substr(i, open - i));
        const std::size_t close = s.find(']', open + 1);
        const std::size_t next_open = s.find('[', open + 1);
        // Another '[' before the ']' means this bracket opens no tag. Only the bracket itself
        // becomes text and scanning resumes right after it, so in "[a[b]" the "[b]" is still read
        // as a tag.
        if (close == std::string_view::npos || (next_open != std::string_view::npos && next_open < close)) {
            push_text(out, "[");  // a bracket never shut
            i = open + 1;
            continue;
        }
        const std::string_view raw = s.substr(open, close - open + 1);
        std::string_view body = s.substr(open + 1, close - open - 1);
        // Moved past the bracket before the checks below, so each of them can push its text and
        // continue.
        i = close + 1;
        if (body == "lb") {
            push_text(out, "[");
            continue;
        }
        if (body == "rb") {
            push_text(out, "]");
            continue;
        }
        const bool closing = !body.empty() && body[0] == '/';
        if (closing) body.remove_prefix(1);
        std::string_view name = body, arg;
        bool has_arg = false;
        if (const auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            arg = body.substr(eq + 1);
            has_arg = true;
        }
        const auto tag = tag_of(name);
        // Only colour, url and img take an argument; closing tags never do.
        const bool takes_arg = tag && (*tag == TagKind::Color || *tag == TagKind::Url || *tag == TagKind::Image);
        // "[b=1]" and "[/color=x]" fail here and stay visible as text.
        const bool arg_ok = !has_arg || (!closing && takes_arg);
        if (!tag || !arg_ok) {
            push_text(out, raw);
            continue;
        }
        Token t;
        t.type = closing ? Token::Type::Close : Token::Type::Open;
        t.text = std::string(raw);
        t.tag = *tag;
        t.arg = std::string(arg);
        t.has_arg = has_arg;
        if (!closing && *tag == TagKind::Color) {
            // A colour tag with no argument or an unreadable one becomes text. Its closing tag
            // then finds no partner in parse_bbcode() and shows as text too.
            auto c = has_arg ? Color::from_html(arg) : std::nullopt;
            if (!c) {
                push_text(out, raw);
                continue;
            }
            t.color = *c;
        }
        if (!closing && *tag == TagKind::Image) {
            // The path runs to the closing tag; without one the tag is plain text.
            const std::size_t end = s.find("[/img]", i);
            // No argument means a zero size, which leaves the choice to the layout; a malformed
            // argument gives no size and turns the tag into text. A path may not contain '[', so
            // no other tag can hide inside it.
            std::optional<Vec2> size = has_arg ? parse_size(arg) : Vec2{};
            if (end == std::string_view::npos || !size || s.substr(i, end - i).find('[') != std::string_view::npos) {
                push_text(out, raw);
                continue;
            }
            t.image = std::string(s.substr(i, end - i));
            t.size = *size;
            // The image takes its path and closing tag in one step, so it is matched here and
            // stays out of the pairing stack. The 6 is the length of "[/img]".
            t.matched = true;
            i = end + 6;
        }
        // A closing tag that belongs to an image was skipped above, so one that gets here has no
        // usable opening.
        if (closing && *tag == TagKind::Image) {
            push_text(out, raw);
            continue;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Empty texts are dropped and a text of the same style as the last span is appended to it. Images
// and newlines stay separate spans.
void append_span(std::vector<RichSpan>& spans, RichSpan span) {
    if (span.kind == RichSpan::Kind::Text) {
        if (span.text.empty()) return;
        if (!spans.empty() && spans.back().kind == RichSpan::Kind::Text && spans.back().style == span.style) {
            spans.back().text += span.text;
            return;
        }
    }
    spans.push_back(std::move(span));
}

}  // namespace

RichDocument parse_bbcode(std::string_view markup) {
    std::vector<Token> tokens = tokenize(markup);
    // Pair opening and closing tags; a closing tag pairs only with the innermost open one.
    std::vector<std::size_t> stack;
    // In "[b][i]x[/b][/i]" the [/b] meets [i] on top of the stack and stays unmatched, then [/i]
    // pairs with [i]. The result is a plain "[b]" followed by an italic "x[/b]".
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (t.type == Token::Type::Open && t.tag != TagKind::Image) stack.push_back(k);
        else if (t.type == Token::Type::Close) {
            if (!stack.empty() && tokens[stack.back()].tag == t.tag) {
                tokens[stack.back()].matched = true;
                t.matched = true;
                stack.pop_back();
            }
        }
    }
    RichDocument doc;
    // Points into tokens, which must not grow or shrink from here on.
    std::vector<const Token*> active;
    // Applies the open tags from the outermost inwards, so for colour, link and alignment the
    // inner tag wins, while bold and italic add up.
    auto style_now = [&] {
        RichStyle s;
        for (const Token* t : active) {
            switch (t->tag) {
                case TagKind::Bold: s.bold = true; break;
                case TagKind::Italic: s.italic = true; break;
                case TagKind::Center: s.align = HAlign::Center; break;
                case TagKind::Right: s.align = HAlign::Right; break;
                case TagKind::Color: s.color = t->color; break;
                case TagKind::Url: s.url = t->arg; break;
                case TagKind::Image: break;
            }
        }
        return s;
    };
    // A [url] without a payload links to its own text.
    auto fill_url_payloads = [&](std::size_t open_index) {
        Token& t = tokens[open_index];
        if (t.tag != TagKind::Url || t.has_arg) return;
        std::string text;
        for (std::size_t k = open_index + 1; k < tokens.size(); ++k) {
            if (tokens[k].type == Token::Type::Close && tokens[k].tag == TagKind::Url && tokens[k].matched) break;
            if (tokens[k].type == Token::Type::Text) text += tokens[k].text;
        }
        // A payload never holds brackets: markup could not carry them in [url=...].
        std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
        t.arg = text;
    };
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.type == Token::Type::Text || !t.matched) {
            const std::string& text = t.text;
            std::size_t start = 0;
            while (true) {
                const std::size_t nl = text.find('\n', start);
                // On the last piece nl is npos and the count is huge, which substr cuts to the end
                // of the text. Pieces left empty by a newline at either end are dropped in
                // append_span().
                append_span(doc.spans, {RichSpan::Kind::Text, text.substr(start, nl - start), {}, style_now()});
                if (nl == std::string::npos) break;
                append_span(doc.spans, {RichSpan::Kind::Newline, {}, {}, style_now()});
                start = nl + 1;
            }
        } else if (t.type == Token::Type::Open && t.tag == TagKind::Image) {
            append_span(doc.spans, {RichSpan::Kind::Image, t.image, t.size, style_now()});
        } else if (t.type == Token::Type::Open) {
            fill_url_payloads(k);
            active.push_back(&t);
        } else {
            // Searches from the innermost open tag, so of two nested tags of one kind the inner
            // one closes first.
            for (std::size_t a = active.size(); a-- > 0;)
                if (active[a]->tag == t.tag) {
                    active.erase(active.begin() + static_cast<std::ptrdiff_t>(a));
                    break;
                }
        }
    }
    return doc;
}

// Only '[' needs replacing, because a ']' with no '[' before it is already plain text: "a[b]"
// becomes "a[lb]b]".
std::string escape_bbcode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[') out += "[lb]";
        else out.push_back(c);
    }
    return out;
}

std::string RichDocument::plain_text() const {
    std::string out;
    for (const RichSpan& s : spans) {
        if (s.kind == RichSpan::Kind::Text) out += s.text;
        else if (s.kind == RichSpan::Kind::Newline) out.push_back('\n');
    }
    return out;
}

std::string RichDocument::to_bbcode() const {
    std::string out;
    // Each span carries its complete set of tags, so none stays open across spans; the parser
    // merges equal neighbours again.
    for (const RichSpan& s : spans) {
        std::string open, close;
        auto wrap = [&](const std::string& o, const std::string& c) {
            open += o;
            // Closing tags go in at the front, which reverses their order and keeps the nesting
            // right: [b][i]x[/i][/b]. The parser pairs only with the innermost tag, so any other
            // order would show as text.
            close.insert(0, c);
        };
        if (s.style.align == HAlign::Center) wrap("[center]", "[/center]");
        if (s.style.align == HAlign::Right) wrap("[right]", "[/right]");
        if (s.style.color) wrap("[color=#" + s.style.color->to_argb_hex() + "]", "[/color]");
        if (s.style.url) wrap("[url=" + *s.style.url + "]", "[/url]");
        if (s.style.bold) wrap("[b]", "[/b]");
        if (s.style.italic) wrap("[i]", "[/i]");
        switch (s.kind) {
            case RichSpan::Kind::Text: out += open + escape_bbcode(s.text) + close; break;
            case RichSpan::Kind::Newline: out += open + "\n" + close; break;
            case RichSpan::Kind::Image: {
                std::string tag = "[img";
                // A zero size is left out, since a plain [img] reads back as zero. Fractions of a
                // pixel are cut off.
                if (s.image_size != Vec2{})
                    tag += "=" + std::to_string(static_cast<int>(s.image_size.x)) + "x" +
                           std::to_string(static_cast<int>(s.image_size.y));
                out += open + tag + "]" + s.text + "[/img]" + close;
                break;
            }
        }
    }
    return out;
}

}  // namespace engine
