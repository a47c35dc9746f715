#include "engine/block_ahead.h"
#include "engine/json.h"
#include "engine/var.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using engine::Array;
using engine::Dict;
using engine::Var;
namespace json = engine::json;

namespace {

Dict must_parse(const QByteArray& line)
{
    QString error;
    auto d = json::parse_object(line, &error);
    if (!d)
        qFatal("parse failed: %s: %s", line.constData(), qPrintable(error));
    return *d;
}

QByteArray nested(int depth)
{
    // depth objects deep: {"a":{"a":...{}}}
    QByteArray s;
    for (int i = 1; i < depth; ++i)
        s += "{\"a\":";
    s += "{}";
    s += QByteArray(depth - 1, '}');
    return s;
}

// Documents of thousands of values, of a few shapes, built in code (the same for a seed).
enum Shape { ROWS, NESTED_LISTS, DEEP_BRANCH, ROOT_LIST, TEXT_LENGTHS, KEYS_AS_TEXTS };

Var large_document(Shape shape, int seed)
{
    auto text = [](int n, char c) { return QString(n, QChar(c)); };
    Array rows;
    for (int i = 0; i < 400; ++i) {
        const int k = i * 7 + seed;
        switch (shape) {
        case ROWS:
            rows.append(Dict{{"id", QString("c%1").arg(k % 97)},
                             {"cell", Array{Var(k % 160), Var(-(k % 120))}},
                             {"relation", k % 3 ? QString("hostile") : QString("neutral")},
                             {"hp", 0.25 * (k % 9)},
                             {"big", Var(double(9223372036854775807.0) * 4)},
                             {"name", QString::fromUtf8("Wren \xC3\xA9 %1").arg(k % 50)},
                             {"log", QString("[%1] a line long enough to skip the table of texts").arg(k)},
                             {"moving", k % 2 == 0},
                             {"gone", Var()},
                             {"empty", Array()},
                             {"none", Dict()},
                             {"quote", QString("a\"b\\c\n%1").arg(k % 5)}});
            break;
        case NESTED_LISTS:
            rows.append(Array{Var(Array{Var(QString("x%1").arg(k % 13)), Var(Array{Var("y"), Var(k)})}),
                              Var(Dict{{"in", Array{Var(Dict{{"t", QString("z%1").arg(k % 11)}}), Var("w")}}}),
                              Var(QString("v%1").arg(k % 17))});
            break;
        case DEEP_BRANCH: {
            Var deep(QString("bottom-%1").arg(k % 3));
            const int depth = i == 200 ? 60 : 3;
            for (int d = 0; d < depth; ++d)
                deep = d % 2 ? Var(Array{deep, Var("side")}) : Var(Dict{{"k", deep}, {"s", QString("s%1").arg(d % 4)}});
            rows.append(Dict{{"deep", deep}, {"after", QString("after-%1").arg(k % 7)}});
            break;
        }
        case ROOT_LIST:
            rows.append(i % 3 ? Var(QString("r%1").arg(k % 23)) : Var(Dict{{"r", k}, {"s", QString("r%1").arg(k % 5)}}));
            break;
        case TEXT_LENGTHS: {
            const int n = k % 26;  // around the longest text the table keeps
            rows.append(Dict{{"t", text(n, char('a' + k % 3))}, {"u", text(n, 'q') + QString::fromUtf8("\xE2\x82\xAC")},
                             {text(n, 'k'), text(26 - n, 'v')}});
            break;
        }
        case KEYS_AS_TEXTS:
            rows.append(Dict{{"id", "id"}, {"kind", QString("kind")}, {QString("k%1").arg(k % 9), QString("k%1").arg(k % 9)}});
            break;
        }
    }
    if (shape == ROOT_LIST)
        return Var(rows);
    return Var(Dict{{"type", "snapshot"}, {"tick", seed}, {"rows", rows}});
}

// Random JSON text, written by hand rather than by the writer: blanks between tokens,
// escapes of every kind, numbers of every form (and some that are not numbers), repeated
// and escaped keys, nesting past the limit now and then.
class TextMaker {
public:
    explicit TextMaker(quint64 seed) : state_(seed * 0x9e3779b97f4a7c15ull + 1) {}

    QByteArray document()
    {
        out_.clear();
        odd_ = below(4) == 0;  // a text with pieces that are not JSON, or that readers may take apart
        blanks();
        if (below(8) == 0)
            array(0);
        else
            object(0);
        blanks();
        return out_;
    }

    // A copy of text with one small fault or change: a byte gone, one put in, one changed,
    // or the text cut short.
    QByteArray mutate(QByteArray text)
    {
        static const char pieces[] = "{}[]:,\"\\ 0-.eE+tfnu\x01\xc3\xff";
        if (text.isEmpty())
            return text;
        const int at = below(int(text.size()));
        switch (below(4)) {
        case 0: text.remove(at, 1); break;
        case 1: text.insert(at, pieces[below(int(sizeof pieces) - 1)]); break;
        case 2: text[at] = pieces[below(int(sizeof pieces) - 1)]; break;
        default: text.truncate(at); break;
        }
        return text;
    }

private:
    quint64 state_;
    QByteArray out_;
    bool odd_ = false;
    static constexpr int ODD_PARTS = 4, ODD_NUMBERS = 13;  // the last ones of each list

    int below(int n)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return int((state_ >> 33) % quint64(n));
    }
    void blanks()
    {
        static const char kinds[] = " \t\n\r";
        while (below(6) == 0)
            out_ += kinds[below(4)];
    }
    void string(bool key)
    {
        static const char* const keys[] = {"id", "name", "cell", "hp", "a", "", "kind", "rows", "a\\\\b",
                                            "t\\u00e9", "x\\\"y", "long_key_of_more_than_sixteen_bytes"};
        static const char* const parts[] = {"abc", "npc-0001", "Rusted Wren", "\\n", "\\\"", "\\\\", "\\/", "\\b\\f\\r\\t",
                                             "\\u0041", "\\u00e9", "\\u20ac", "\\ud83d\\ude80", "\\u0000", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x9a\x80", "\xef\xbb\xbf",
                                             " ", "a line long enough to pass the table of texts by far", "\\uD83D\\uDE80",
                                             "\\ud83d", "\\ude80x", "\\u12", "\\x"};
        out_ += '"';
        if (key && below(3) != 0) {
            out_ += keys[below(int(std::size(keys)))];
        } else {
            for (int n = below(4); n > 0; --n)
                out_ += parts[below(int(std::size(parts)) - (odd_ ? 0 : ODD_PARTS))];
        }
        out_ += '"';
    }
    void number()
    {
        static const char* const numbers[] = {
            "0", "7", "-3", "42", "0.5", "-0.25", "1e3", "1E-3", "2.5e+10", "0.1234567890123456789",
            "9223372036854775807", "-9223372036854775808", "9223372036854775808", "18446744073709551615",
            "18446744073709551616", "-9223372036854775809", "123456789012345678901234567890", "1e308", "4.9e-324",
            "3.141592653589793238462643383279", "12345678", "100000000000000000000.5",
            "-0", "1e400", "-1e400", "1e-400", "01", "1.", ".5", "+1", "1e", "--1", "1.5e", "0x10", "-"};
        out_ += numbers[below(int(std::size(numbers)) - (odd_ ? 0 : ODD_NUMBERS))];
    }
    void value(int depth)
    {
        blanks();
        const int pick = below(depth < 3 ? 12 : depth > (odd_ ? 66 : 50) ? 9 : 10);
        if (pick < 3) string(false);
        else if (pick < 6) number();
        else if (pick == 6) out_ += below(2) ? "true" : "false";
        else if (pick == 7) out_ += "null";
        else if (pick == 8) out_ += depth > 40 && below(3) ? "[]" : odd_ && below(2) ? "tru" : "{}";
        else if (pick == 9 || pick == 10) object(depth + 1);
        else array(depth + 1);
        blanks();
    }
    void object(int depth)
    {
        out_ += '{';
        const int n = depth > 60 ? 1 : below(depth == 0 ? 30 : 6);
        for (int i = 0; i < n; ++i) {
            if (i)
                out_ += ',';
            blanks();
            string(true);
            blanks();
            out_ += ':';
            value(depth);
        }
        blanks();
        out_ += '}';
    }
    void array(int depth)
    {
        out_ += '[';
        const int n = depth > 60 ? 1 : below(depth == 0 ? 30 : 5);
        for (int i = 0; i < n; ++i) {
            if (i)
                out_ += ',';
            value(depth);
        }
        out_ += ']';
    }
};

}  // namespace

class TestVar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void order_survives_parse_change_write()
    {
        Dict d = must_parse(R"({"zeta":1,"alpha":2,"mid":{"y":1,"b":2,"x":3},"beta":4})");
        QCOMPARE(d.keys(), (QStringList{"zeta", "alpha", "mid", "beta"}));
        QCOMPARE(d.get_dict("mid").keys(), (QStringList{"y", "b", "x"}));

        d.insert("alpha", Var("two"));   // replace keeps the position
        d.insert("aaa", Var(5));         // new key goes last
        QVERIFY(d.erase("zeta"));        // erase keeps the others' order
        QVERIFY(!d.erase("zeta"));
        d.ref("mid").dict_ref().erase("y");
        QCOMPARE(json::write(Var(d)), QByteArray(R"({"alpha":"two","mid":{"b":2,"x":3},"beta":4,"aaa":5})"));
        QCOMPARE(d.value("alpha"), Var("two"));
        QVERIFY(d.contains("aaa") && !d.contains("zeta"));
    }

    // U+FEFF is a character like any other inside a JSON text: a text that begins with it
    // keeps it (short and long texts, keys too), and the empty key is a key.
    void texts_keep_a_leading_feff()
    {
        const QString feff(QChar(0xFEFF));
        const QString long_text = feff + QString(100, u'x');
        const Dict in{{feff + "k", feff + "[ui]"}, {"long", long_text}, {"", Dict{{"", feff}}}};
        for (int round = 0; round < 2; ++round) {
            const Dict d = must_parse(json::write(Var(round == 0 ? in : must_parse(json::write(Var(in))))));
            QCOMPARE(d.get_text(feff + "k"), feff + "[ui]");
            QCOMPARE(d.get_text("long"), long_text);
            QCOMPARE(d.get_dict("").get_text(""), feff);
        }
    }

    void number_kinds_round_trip()
    {
        const QByteArray line =
            R"({"i":3,"neg":-7,"f":1.0,"g":0.1,"e":1e2,"big":9223372036854775807,)"
            R"("over":9223372036854775808,"huge":123456789012345678901234567890,"z":-0.0,"tiny":5e-324,)"
            R"("low":-9223372036854775809,"min":-9223372036854775808,"s":"123456789012345678901234567890"})";
        for (int round = 0; round < 2; ++round) {
            Dict d = round == 0 ? must_parse(line) : must_parse(json::write(Var(must_parse(line))));
            QVERIFY(d["i"].is_int() && d.get_int("i") == 3);
            QVERIFY(d["neg"].is_int() && d.get_int("neg") == -7);
            QVERIFY(d["f"].is_float() && d.get_float("f") == 1.0);
            QVERIFY(d["g"].is_float() && d.get_float("g") == 0.1);
            QVERIFY(d["e"].is_float() && d.get_float("e") == 100.0);
            QVERIFY(d["big"].is_int() && d.get_int("big") == std::numeric_limits<qint64>::max());
            QVERIFY(d["over"].is_float() && d.get_float("over") == 9223372036854775808.0);
            QVERIFY(d["huge"].is_float() && d.get_float("huge") > 1.2e29);
            QVERIFY(d["z"].is_float() && std::signbit(d.get_float("z")));
            QVERIFY(d["tiny"].is_float() && d.get_float("tiny") == 5e-324);
            QVERIFY(d["low"].is_float() && d.get_float("low") == -9223372036854775808.0);
            QVERIFY(d["min"].is_int() && d.get_int("min") == std::numeric_limits<qint64>::min());
            QCOMPARE(d.get_text("s"), QString("123456789012345678901234567890"));  // strings untouched
        }
        QCOMPARE(json::write(Var(1.0)), QByteArray("1.0"));
        QCOMPARE(json::write(Var(-2.5)), QByteArray("-2.5"));
        QCOMPARE(json::write(Var(qint64(-42))), QByteArray("-42"));
        QCOMPARE(json::write(Var(std::nan(""))), QByteArray("null"));
        QCOMPARE(json::write(Var(-HUGE_VAL)), QByteArray("null"));
    }

    void getters_fall_back()
    {
        Dict d = must_parse(R"({"n":5,"f":2.75,"s":"x","b":true,"a":[1],"d":{"k":1},"nan":null,"big":1e300})");
        QCOMPARE(d.get_int("missing", -1), -1);
        QCOMPARE(d.get_int("s", -1), -1);
        QCOMPARE(d.get_int("b", -1), -1);
        QCOMPARE(d.get_int("big", -1), -1);          // out of the int range
        QCOMPARE(d.get_int("f", -1), 2);              // float to int truncates
        QCOMPARE(d.get_float("n", -1.0), 5.0);        // int to float
        QCOMPARE(d.get_float("s", -1.0), -1.0);
        QCOMPARE(d.get_bool("n", false), false);      // nothing else converts
        QCOMPARE(d.get_bool("b", false), true);
        QCOMPARE(d.get_text("n", "fb"), QString("fb"));
        QCOMPARE(d.get_text("s", "fb"), QString("x"));
        QVERIFY(d.get_array("d").isEmpty());
        QVERIFY(d.get_dict("a").empty());
        QCOMPARE(d.get_dict("d").get_int("k"), 1);
        QVERIFY(d.value("missing").is_null());
        // Scalars answer dictionary questions as an empty dictionary.
        Var scalar(3);
        QVERIFY(!scalar.has("k") && scalar.get("k").is_null() && scalar.get_int("k", 9) == 9);
        QCOMPARE(scalar.size(), 0);
        // Float-to-int edges: NaN, infinities, the qint64 bounds.
        QCOMPARE(Var(std::nan("")).to_int(7), 7);
        QCOMPARE(Var(HUGE_VAL).to_int(7), 7);
        QCOMPARE(Var(9223372036854775808.0).to_int(7), 7);
        QCOMPARE(Var(-9223372036854775808.0).to_int(7), std::numeric_limits<qint64>::min());
        QCOMPARE(Var(-1e300).to_int(7), 7);
    }

    void copy_on_write_and_identity()
    {
        Dict original = must_parse(R"({"list":[1,2],"sub":{"k":1},"n":1})");
        Var a(original);
        Var b = a;
        QVERIFY(a.same(b));
        QVERIFY(a.get("list").same(b.get("list")));

        b.dict_ref().insert("n", Var(2));
        QVERIFY(!a.same(b));
        QCOMPARE(a.get_int("n"), 1);
        QCOMPARE(b.get_int("n"), 2);
        QVERIFY(a.get("list").same(b.get("list")));   // untouched children stay shared

        b.dict_ref().ref("list").array_ref().append(Var(3));
        QCOMPARE(a.get("list").size(), 2);
        QCOMPARE(b.get("list").size(), 3);
        QVERIFY(!a.get("list").same(b.get("list")));

        Dict sub = original.get_dict("sub");
        QVERIFY(sub.same(original.get_dict("sub")));
        sub.insert("k", Var(2));
        QCOMPARE(original.get_dict("sub").get_int("k"), 1);
        QVERIFY(!sub.same(original.get_dict("sub")));

        // Equal contents are not the same container; parsed empties each have their own.
        Dict twice = must_parse(R"({"x":[],"y":[],"p":{},"q":{}})");
        QVERIFY(twice["x"] == twice["y"] && !twice["x"].same(twice["y"]));
        QVERIFY(twice["p"] == twice["q"] && !twice["p"].same(twice["q"]));
        QVERIFY(!Var(1).same(Var(1)));

        // Assigning a value from inside itself.
        Var self(must_parse(R"({"inner":{"deep":[1,2,3]}})"));
        self = self.get("inner");
        QCOMPARE(json::write(self), QByteArray(R"({"deep":[1,2,3]})"));
        self = std::move(self.dict_ref().ref("deep"));
        QCOMPARE(json::write(self), QByteArray("[1,2,3]"));
    }

    void deep_equality()
    {
        QVERIFY(Var(must_parse(R"({"a":[1,{"b":null}],"c":"t"})")) == Var(must_parse(R"({"a":[1,{"b":null}],"c":"t"})")));
        QVERIFY(Var(must_parse(R"({"a":[1,{"b":null}]})")) != Var(must_parse(R"({"a":[1,{"b":false}]})")));
        QVERIFY(Var(2) == Var(2.0) && Var(2) != Var(2.5));
        QVERIFY(Var(std::numeric_limits<qint64>::max()) != Var(9223372036854775808.0));
        QVERIFY(Var() != Var(false) && Var("1") != Var(1));
        QVERIFY(Dict() == must_parse("{}"));
    }

    void bad_lines_rejected_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("blank") << QByteArray("  \t ");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("string") << QByteArray("\"{}\"");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("trailing garbage") << QByteArray(R"({"a":1}x)");
        QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
        QTest::newRow("two objects") << QByteArray(R"({"a":1}{"b":2})");
        QTest::newRow("two objects spaced") << QByteArray(R"({"a":1} {"b":2})");
        QTest::newRow("truncated") << QByteArray(R"({"a":[1,2)");
        QTest::newRow("truncated string") << QByteArray("{\"a\":\"abc");
        QTest::newRow("truncated late") << QByteArray(R"({"a":1,"b":{"c":2})");
        QTest::newRow("unquoted key") << QByteArray(R"({a:1})");
        QTest::newRow("bad number") << QByteArray(R"({"a":01})");
        QTest::newRow("bad atom") << QByteArray(R"({"a":nul})");
        QTest::newRow("bad escape") << QByteArray("{\"a\":\"\\x\"}");
        QTest::newRow("raw control char") << QByteArray("{\"a\":\"x\ty\"}");
        QTest::newRow("invalid utf8") << QByteArray("{\"a\":\"\xc3\x28\"}");
        QTest::newRow("invalid utf8 key") << QByteArray("{\"\xff\":1}");
        QTest::newRow("overlong utf8") << QByteArray("{\"a\":\"\xc0\xaf\"}");
        QTest::newRow("65 deep") << nested(65);
        QTest::newRow("65 deep via arrays") << QByteArray("{\"a\":" + QByteArray(64, '[') + "1" + QByteArray(64, ']') + "}");
        QTest::newRow("nul byte after") << QByteArray("{}\0", 3);
    }

    void bad_lines_rejected()
    {
        QFETCH(QByteArray, line);
        QString error;
        QVERIFY(!json::parse_object(line, &error));
        QVERIFY(!error.isEmpty());
    }

    void depth_limit_and_whitespace()
    {
        QVERIFY(json::parse_object(nested(64)));
        QVERIFY(json::parse_object("{\"a\":" + QByteArray(63, '[') + "1" + QByteArray(63, ']') + "}"));
        QVERIFY(json::parse_object(" \t{\"a\":1}\r\n"));
        QVERIFY(json::parse_object(R"({"a":1,"a":2})")->get_int("a") == 2);
        // parse() takes any single value, with the same rules.
        QCOMPARE(json::parse("[1,2.0]")->array().size(), 2);
        QVERIFY(json::parse(" 7 ")->is_int());
        QVERIFY(!json::parse("7 8"));
        QVERIFY(!json::parse("[] []"));
        QVERIFY(!json::parse(QByteArray(65, '[') + QByteArray(65, ']')));
        QVERIFY(json::parse(QByteArray(64, '[') + QByteArray(64, ']')));
    }

    void escaping_round_trip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");  // what reads back
        QTest::newRow("quotes") << QString("say \"hi\"") << QString("say \"hi\"");
        QTest::newRow("backslash") << QString("a\\b\\\\") << QString("a\\b\\\\");
        QTest::newRow("controls") << QString("l1\nl2\r\t\b\f\x01\x1f") << QString("l1\nl2\r\t\b\f\x01\x1f");
        QTest::newRow("nul") << QString(QChar(0)) + "x" << QString(QChar(0)) + "x";
        QTest::newRow("emoji") << QString::fromUtf8("ship \xF0\x9F\x9A\x80 ok") << QString::fromUtf8("ship \xF0\x9F\x9A\x80 ok");
        QTest::newRow("accents") << QString::fromUtf8("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC") << QString::fromUtf8("d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC");
        const QChar high(0xD83D), low(0xDE80), replacement(0xFFFD);
        QTest::newRow("lone high surrogate") << QString("a") + high + "b" << QString("a") + replacement + "b";
        QTest::newRow("lone low surrogate at end") << QString("a") + low << QString("a") + replacement;
        QTest::newRow("swapped pair") << QString(low) + high << QString(replacement) + replacement;
        QTest::newRow("html-ish") << QString("</script><b>") << QString("</script><b>");
    }

    void escaping_round_trip()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Dict d{{text, Var(text)}};  // as key and as value
        const QByteArray line = json::write(Var(d));
        QVERIFY(!line.contains('\n') && !line.contains('\r'));
        QVERIFY(QString::fromUtf8(line).toUtf8() == line);  // valid UTF-8
        Dict back = must_parse(line);
        QCOMPARE(back.keys(), QStringList{expected});
        QCOMPARE(back.get_text(expected), expected);
    }

    void escapes_written_as_expected()
    {
        QCOMPARE(json::write(Var(QString("\"\\\n\x01"))), QByteArray("\"\\\"\\\\\\n\\u0001\""));
        QCOMPARE(json::write(Var(QString::fromUtf8("\xC3\xA9"))), QByteArray("\"\xC3\xA9\""));  // raw UTF-8
        QCOMPARE(json::write(Var(must_parse("{\"a\":\"\\u00e9\\ud83d\\ude80\"}"))), QByteArray("{\"a\":\"\xC3\xA9\xF0\x9F\x9A\x80\"}"));
    }

    // Dictionaries search linearly up to SMALL entries and keep an index past it; order,
    // look-up, erase and copy-on-write hold on both sides of the switch.
    void small_and_large_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("at the threshold") << int(Dict::SMALL);
        QTest::newRow("one past") << int(Dict::SMALL) + 1;
        QTest::newRow("index grows") << 100;
    }

    void small_and_large()
    {
        QFETCH(int, count);
        // Keys in a scrambled order, some of equal length and prefix.
        QStringList order;
        for (int i = 0; i < count; ++i)
            order.append(QString("k%1").arg((i * 37) % count));
        Dict d;
        for (int i = 0; i < count; ++i)
            d.insert(order[i], Var(i));
        QCOMPARE(d.size(), count);
        QCOMPARE(d.indexed(), count > Dict::SMALL);
        QCOMPARE(d.keys(), order);
        for (int i = 0; i < count; ++i)
            QCOMPARE(d.get_int(order[i], -1), i);
        QVERIFY(!d.contains("k") && !d.contains(QString("k%1").arg(count)) && !d.contains("K0"));

        // Copy-on-write across growth: the copy grows past the threshold, the original stays.
        const Dict before = d;
        Dict grown = d;
        for (int i = 0; i < 2 * int(Dict::SMALL); ++i)
            grown.insert(QString("g%1").arg(i), Var(i));
        QVERIFY(!grown.same(before) && d.same(before));
        QVERIFY(grown.indexed());
        QCOMPARE(d.keys(), order);
        QVERIFY(!d.contains("g0"));
        QCOMPARE(grown.get_int("g0", -1), 0);
        if (count > 0) {
            QCOMPARE(grown.get_int(order.last(), -1), count - 1);
            grown.insert(order.first(), Var("replaced"));  // in place, the original untouched
            QCOMPARE(grown.keys().first(), order.first());
            QCOMPARE(d.get_int(order.first(), -1), 0);
        }

        // Erase from the front down past the threshold: order and look-up stay right.
        Dict shrinking = grown;
        QStringList left = grown.keys();
        while (!left.isEmpty()) {
            const QString gone = left.takeAt(left.size() / 3);
            QVERIFY(shrinking.erase(gone));
            QVERIFY(!shrinking.contains(gone));
            QCOMPARE(shrinking.indexed(), left.size() > Dict::SMALL);
            QCOMPARE(shrinking.keys(), left);
            for (const QString& k : left)
                QVERIFY(shrinking.value(k) == grown.value(k));
        }
        QCOMPARE(grown.size(), count + 2 * int(Dict::SMALL));  // the erasures detached

        // A parsed object past the threshold, with a repeated key: first place, last value.
        QByteArray line = "{";
        for (int i = 0; i < count; ++i)
            line += "\"" + order[i].toUtf8() + "\":" + QByteArray::number(i) + ",";
        line += "\"k0\":\"last\"}";
        const Dict parsed = must_parse(line);
        QCOMPARE(parsed.size(), std::max(count, 1));
        QCOMPARE(parsed.indexed(), parsed.size() > Dict::SMALL);
        QCOMPARE(parsed.get_text("k0"), QString("last"));
        if (count > 0)
            QCOMPARE(parsed.keys(), order);
        QVERIFY(parsed == must_parse(json::write(Var(parsed))));
    }

    // Keys and repeated texts are shared strings made once per run; what reads back is the same
    // as from any other string: values, order, repeated keys (the last wins, in the first place).
    void shared_keys_and_texts_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("expected");  // written back
        QTest::newRow("repeated after a child had it")
            << QByteArray(R"({"id":1,"sub":{"id":2,"x":[{"id":9}]},"id":{"n":3}})")
            << QByteArray(R"({"id":{"n":3},"sub":{"id":2,"x":[{"id":9}]}})");
        QTest::newRow("repeated in a child only")
            << QByteArray(R"({"id":1,"sub":{"k":2,"k":3},"k":4})") << QByteArray(R"({"id":1,"sub":{"k":3},"k":4})");
        QTest::newRow("a key first seen deep inside")
            << QByteArray(R"({"a":{"b":[{"c":{"first_deep_key_q7":1}}]},"first_deep_key_q7":2,"b":0})")
            << QByteArray(R"({"a":{"b":[{"c":{"first_deep_key_q7":1}}]},"first_deep_key_q7":2,"b":0})");
        QTest::newRow("rows with shifting keys")
            << QByteArray(R"({"r":[{"a":1,"b":2},{"b":3,"a":4},{"a":5},{"c":6,"a":7,"b":8}]})")
            << QByteArray(R"({"r":[{"a":1,"b":2},{"b":3,"a":4},{"a":5},{"c":6,"a":7,"b":8}]})");
        const QByteArray long_key = QByteArray(200, 'q');
        QTest::newRow("long keys past the pool")
            << QByteArray("{\"" + long_key + "\":1,\"s\":2,\"" + long_key + "\":3}")
            << QByteArray("{\"" + long_key + "\":3,\"s\":2}");
        QTest::newRow("escaped keys")
            << QByteArray("{\"a\\u0062\":1,\"ab\":2,\"a\\\"b\":3}") << QByteArray("{\"ab\":2,\"a\\\"b\":3}");
        QTest::newRow("texts met again")
            << QByteArray(R"({"a":"hostile","b":["hostile","hostile","hostil","hostile!"],"c":"","d":""})")
            << QByteArray(R"({"a":"hostile","b":["hostile","hostile","hostil","hostile!"],"c":"","d":""})");
        QTest::newRow("texts of every short length")
            << QByteArray(R"({"t":["a","ab","abc","abcd","abcdefg","abcdefgh","abcdefghi","abcdefghijklmnop","abcdefghijklmnopq","abcdefghijklmnopqrstuv","abcdefghijklmnopqrstuvw"],)"
                          R"("u":["a","ab","abc","abcd","abcdefg","abcdefgh","abcdefghi","abcdefghijklmnop","abcdefghijklmnopq","abcdefghijklmnopqrstuv","abcdefghijklmnopqrstuvw"]})")
            << QByteArray(R"({"t":["a","ab","abc","abcd","abcdefg","abcdefgh","abcdefghi","abcdefghijklmnop","abcdefghijklmnopq","abcdefghijklmnopqrstuv","abcdefghijklmnopqrstuvw"],)"
                          R"("u":["a","ab","abc","abcd","abcdefg","abcdefgh","abcdefghi","abcdefghijklmnop","abcdefghijklmnopq","abcdefghijklmnopqrstuv","abcdefghijklmnopqrstuvw"]})");
    }

    void shared_keys_and_texts()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, expected);
        for (int round = 0; round < 3; ++round) {  // first sight, second sight, shared by then
            const Dict d = must_parse(line);
            QCOMPARE(json::write(Var(d)), expected);
            QVERIFY(d == must_parse(expected));
            for (const auto& item : d)
                QVERIFY(d.contains(item.first) && d.value(item.first) == item.second);
        }
        // A key built by hand finds the parsed one, and a parsed key a hand-built dictionary's.
        const Dict d = must_parse(line);
        Dict built;
        for (const auto& item : d)
            built.insert(QString(item.first.constData(), item.first.size()), item.second);
        QVERIFY(built == d);
        for (const QString& k : built.keys())
            QVERIFY(d.contains(QString(k.constData(), k.size())));
    }

    // Past the bounded set of shared keys and texts, keys and texts are plain strings that read
    // and compare as before.
    void a_million_distinct_keys()
    {
        constexpr int OBJECTS = 10, KEYS = 100000;
        for (int o = 0; o < OBJECTS; ++o) {
            QByteArray line = "{";
            for (int i = 0; i < KEYS; ++i)
                line += "\"key_" + QByteArray::number(o) + "_" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
            line += "\"key_" + QByteArray::number(o) + "_7\":\"again\",\"id\":" + QByteArray::number(o) + "}";
            const Dict d = must_parse(line);
            QCOMPARE(d.size(), KEYS + 1);
            QCOMPARE(d.get_text(QString("key_%1_7").arg(o)), QString("again"));
            QCOMPARE(d.keys().value(7), QString("key_%1_7").arg(o));
            QCOMPARE(d.keys().last(), QString("id"));
            for (int i = 0; i < KEYS; i += 997)
                if (i != 7)
                    QCOMPARE(d.get_int(QString("key_%1_%2").arg(o).arg(i), -1), qint64(i));
            QCOMPARE(d.get_int("id", -1), qint64(o));
        }
        // Keys met before the set filled stay shared; new ones are plain; both read right.
        const Dict after = must_parse(R"({"id":1,"key_after_the_pool":2,"key_after_the_pool":3,"sub":{"id":4}})");
        QCOMPARE(json::write(Var(after)), QByteArray(R"({"id":1,"key_after_the_pool":3,"sub":{"id":4}})"));

        // Many distinct texts, each met twice: the same values either way.
        QByteArray texts = "{\"a\":[";
        for (int i = 0; i < 60000; ++i)
            texts += "\"text-" + QByteArray::number(i) + "\",\"text-" + QByteArray::number(i) + "\",";
        texts += "\"end\"]}";
        for (int round = 0; round < 2; ++round) {
            const Array a = must_parse(texts).get_array("a");
            QCOMPARE(a.size(), 120001);
            for (int i = 0; i < 60000; ++i) {  // every one: the table of met texts grows meanwhile
                QCOMPARE(a[2 * i].text(), QString("text-%1").arg(i));
                QVERIFY(a[2 * i] == a[2 * i + 1]);
            }
        }
    }

    // Once the table of shared texts has filled with the texts of one large message, the texts
    // the next messages repeat are shared again (the same box line after line), and every text
    // reads as it was written, the ones shared before and after, and the ones given up.
    void shared_texts_after_the_table_filled()
    {
        // Each text times times in a row.
        auto line_of = [](const QByteArray& prefix, int from, int count, int times = 1) {
            QByteArray line = "{\"a\":[";
            for (int i = from; i < from + count; ++i)
                for (int t = 0; t < times; ++t)
                    line += "\"" + prefix + QByteArray::number(i) + "\",";
            line += "\"end\"]}";
            return line;
        };
        auto check = [](const Array& a, const QString& prefix, int from, int times = 1) {
            for (qsizetype i = 0; i + 1 < a.size(); ++i)
                if (a[i].text() != prefix + QString::number(from + i / times))
                    return false;
            return true;
        };
        // Many distinct texts, each met twice: far more than the table holds (and the pool).
        for (int round = 0; round < 4; ++round) {
            const QByteArray big = line_of("filler-" + QByteArray::number(round) + "-", 0, 40000, 2);
            QVERIFY(check(must_parse(big).get_array("a"), QString("filler-%1-").arg(round), 0, 2));
        }
        // Then the same short message, again and again: its texts come to be shared.
        const QByteArray small = line_of("c", 0, 2000);
        Array last;
        int shared = 0;
        for (int round = 0; round < 4; ++round) {
            const Array a = must_parse(small).get_array("a");
            QVERIFY(check(a, "c", 0));
            if (round > 0) {
                shared = 0;
                for (qsizetype i = 0; i < a.size(); ++i)
                    shared += a[i].text_box() == last[i].text_box();
            }
            last = a;
        }
        QCOMPARE(shared, int(last.size()));
        // A line of texts met once between them gives none of them up in a way that reads wrong.
        QVERIFY(check(must_parse(line_of("once-", 0, 30000)).get_array("a"), "once-", 0));
        const Array again = must_parse(small).get_array("a");
        QVERIFY(check(again, "c", 0));
        QVERIFY(again == last);
        QVERIFY(check(must_parse(line_of("filler-3-", 0, 40000, 2)).get_array("a"), "filler-3-", 0, 2));
    }

    // Once a burst of large dictionaries has filled this thread's free blocks, values of another
    // shape made and dropped again and again come to take their blocks from the free ones: the
    // burst's blocks, never asked for again, are given back rather than kept for good.
    void free_blocks_follow_the_values_in_use()
    {
        {
            Array burst;
            for (int i = 0; i < 60000; ++i) {
                Dict d;
                d.reserve(16);
                d.insert("n", i);
                burst.append(d);
            }
        }
        constexpr int ROWS = 200000;
        size_t missed = 0;
        for (int round = 0; round < 6; ++round) {
            const size_t before = engine::detail::block_stats().missed;
            Array rows;
            rows.reserve(ROWS);
            for (int i = 0; i < ROWS; ++i)
                rows.append(Dict{{"a", i}, {"b", -i}});
            missed = engine::detail::block_stats().missed - before;
            QCOMPARE(rows.size(), ROWS);
            QCOMPARE(rows[ROWS - 1].dict().get_int("b", 0), qint64(1 - ROWS));
        }
        QVERIFY2(missed < (size_t(1) << 20), qPrintable(QString("%1 bytes asked past the free blocks").arg(missed)));
    }

    // Every change through a list's own calls leaves a copy taken before it as it was.
    void array_changes_leave_copies_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("append") << 0 << QByteArray(R"([1,"b",[3],4])");
        QTest::newRow("insert front") << 1 << QByteArray(R"([0,1,"b",[3]])");
        QTest::newRow("remove middle") << 2 << QByteArray(R"([1,[3]])");
        QTest::newRow("take last") << 3 << QByteArray(R"([1,"b"])");
        QTest::newRow("write at") << 4 << QByteArray(R"([1,"x",[3]])");
        QTest::newRow("resize up") << 5 << QByteArray(R"([1,"b",[3],null,null])");
        QTest::newRow("clear") << 6 << QByteArray("[]");
        QTest::newRow("append self") << 7 << QByteArray(R"([1,"b",[3],1,"b",[3]])");
        QTest::newRow("move") << 8 << QByteArray(R"(["b",[3],1])");
    }
    void array_changes_leave_copies()
    {
        QFETCH(int, change);
        QFETCH(QByteArray, after);
        const Var parsed = *json::parse(R"([1,"b",[3]])");
        Array list = parsed.array();
        const Array before = list;
        QVERIFY(list.isSharedWith(before) && !list.isDetached());
        switch (change) {
        case 0: list.append(Var(4)); break;
        case 1: list.prepend(Var(0)); break;
        case 2: list.removeAt(1); break;
        case 3: QCOMPARE(list.takeLast(), Var(Array{Var(3)})); break;
        case 4: list[1] = Var("x"); break;
        case 5: list.resize(5); break;
        case 6: list.clear(); break;
        case 7: list.append(list); break;
        case 8: list.move(0, 2); break;
        }
        QCOMPARE(json::write(Var(list)), after);
        QCOMPARE(json::write(Var(before)), QByteArray(R"([1,"b",[3]])"));
        QVERIFY(!list.isSharedWith(before));
        QVERIFY(before.isSharedWith(parsed.array()));
        QVERIFY(before.at(2).same(parsed.array().at(2)));
    }

    // A parsed text handed out as a string outlives the value and the message it came in,
    // and can be changed as any string; texts with and without non-ASCII characters alike.
    void parsed_texts_outlive_their_values_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray(R"({"id":"ship-ab12-long-enough-to-skip-the-cache"})")
                               << QString("ship-ab12-long-enough-to-skip-the-cache");
        QTest::newRow("short ascii") << QByteArray(R"({"id":"c17"})") << QString("c17");
        QTest::newRow("escaped") << QByteArray("{\"id\":\"a\\\"b\\\\c\\n\"}") << QString("a\"b\\c\n");
        QTest::newRow("non-ascii") << QByteArray("{\"id\":\"Aurora \xC3\xA9\"}") << QString::fromUtf8("Aurora \xC3\xA9");
        QTest::newRow("empty") << QByteArray(R"({"id":""})") << QString("");
        const QByteArray long_text(20000, 'k');  // a block of a large class
        QTest::newRow("long ascii") << QByteArray("{\"id\":\"" + long_text + "\"}") << QString::fromLatin1(long_text);
    }
    void parsed_texts_outlive_their_values()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QString kept, shared;
        {
            std::optional<Dict> msg = json::parse_object(line);
            QVERIFY(msg);
            kept = msg->get_text("id");
            shared = msg->value("id").text();
            QCOMPARE(kept, text);
            QVERIFY(!kept.isNull());
            const Var copy = msg->value("id");
            msg.reset();
            QCOMPARE(copy.text(), text);
        }
        // The message and every value of it are gone: the strings still read, and change.
        for (int i = 0; i < 64; ++i)
            (void)json::parse_object(line);  // reuses the freed blocks
        QCOMPARE(kept, text);
        kept.append(QStringLiteral("-more"));
        QCOMPARE(kept, text + "-more");
        QCOMPARE(shared, text);
        shared.prepend(QLatin1Char('>'));
        QCOMPARE(shared, ">" + text);
        QVERIFY(Var(QString()).to_text().isNull());
    }

    // Documents of thousands of values read as they were built, whatever mix of keys, texts of
    // each length, numbers, lists and objects they have, on first sight and once shared.
    void large_documents_read_as_built_data()
    {
        QTest::addColumn<int>("shape");
        QTest::newRow("rows of every kind of value") << int(ROWS);
        QTest::newRow("texts in nested lists") << int(NESTED_LISTS);
        QTest::newRow("a deep branch among rows") << int(DEEP_BRANCH);
        QTest::newRow("a list at the root") << int(ROOT_LIST);
        QTest::newRow("texts around the shared length") << int(TEXT_LENGTHS);
        QTest::newRow("keys met as texts") << int(KEYS_AS_TEXTS);
    }

    void large_documents_read_as_built()
    {
        QFETCH(int, shape);
        for (int round = 0; round < 3; ++round) {
            for (int seed = 0; seed < 2; ++seed) {
                const Var built = large_document(Shape(shape), seed);
                const QByteArray line = json::write(built);
                const std::optional<Var> read = json::parse(line);
                QVERIFY(read);
                QVERIFY(*read == built);
                QCOMPARE(json::write(*read), line);  // kinds too: 1 and 1.0 write apart
                if (built.is_dict()) {
                    const std::optional<Dict> object = json::parse_object(line);
                    QVERIFY(object && *object == built.dict());
                }
            }
        }
        // Too deep is refused in a large document too, and the next one reads.
        QByteArray deep = json::write(large_document(Shape(shape), 0));
        const QByteArray branch = QByteArray(200, '[') + "\"x\"" + QByteArray(200, ']') + ",";
        deep.insert(1, deep.startsWith('{') ? "\"deep\":" + branch : branch);
        QVERIFY(!json::parse(deep));
        QVERIFY(json::parse(json::write(large_document(Shape(shape), 1))) == large_document(Shape(shape), 1));
    }

    // The quick read of objects and arrays and the parser's whole-document read agree on every
    // text: the same value (kinds and order too), or both refuse it. Random texts and small
    // faults in them, read twice so that the second read meets the key and size guesses of
    // the first.
    void quick_read_agrees_with_the_document()
    {
        int read = 0, refused = 0;
        for (quint64 seed = 0; seed < 1500; ++seed) {
            TextMaker maker(seed);
            const QByteArray text = maker.document();
            QList<QByteArray> texts{text};
            for (int m = 0; m < 6; ++m)
                texts << maker.mutate(text);
            for (const QByteArray& t : texts) {
                for (int pass = 0; pass < 2; ++pass) {
                    const std::optional<Var> quick = json::parse(t);
                    const std::optional<Var> whole = json::parse_through_document(t);
                    if (bool(quick) != bool(whole))
                        QFAIL(qPrintable(QString("one read refused what the other took: %1").arg(QString::fromUtf8(t.toPercentEncoding(" {}[]:,\"")))));
                    if (!quick) {
                        ++refused;
                        continue;
                    }
                    ++read;
                    if (!(*quick == *whole) || json::write(*quick) != json::write(*whole))
                        QFAIL(qPrintable(QString("the reads differ: %1").arg(QString::fromUtf8(t.toPercentEncoding(" {}[]:,\"")))));
                }
            }
        }
        // Both kinds of text came up in numbers.
        QVERIFY(read > 2000);
        QVERIFY(refused > 2000);
    }

    void meta_type_carries_var()
    {
        Var v(must_parse(R"({"k":[1,"two"]})"));
        QVariant q = QVariant::fromValue(v);
        QVERIFY(q.value<Var>() == v);
        QVERIFY(q.value<Var>().same(v));
        QVERIFY(QMetaType::fromType<Var>().isValid());
        QVERIFY(QMetaType::fromType<Dict>().isValid());
    }
};

QTEST_GUILESS_MAIN(TestVar)
#include "test_var.moc"
