"""tools/cp932-literals: the literals a compiler without CP932 is given."""
import importlib.machinery
import importlib.util
import pathlib
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "cp932-literals"
loader = importlib.machinery.SourceFileLoader("cp932_literals", str(TOOL))
spec = importlib.util.spec_from_loader("cp932_literals", loader)
tool = importlib.util.module_from_spec(spec)
loader.exec_module(tool)


class ConvertTest(unittest.TestCase):
    CASES = [
        ("a text", '"ネモ"', r'"\203\154\203\202"'),
        ("a digit after the escapes stays a digit", '"ハイスコア:%d"', r'"\203\156\203\103\203\130\203\122\203\101:%d"'),
        ("a letter after the escapes", '"ーA"', r'"\201\133A"'),
        ("a half-width kana is one byte", '"ﾎ"', r'"\316"'),
        ("escapes kept as written", r'"\"ネ\\"', r'"\"\203\154\\"'),
        ("a character literal", "'\\'' \"ネ\"", "'\\'' \"\\203\\154\""),
        ("line comments untouched", '// "ネ"\n"ネ"', '// "ネ"\n"\\203\\154"'),
        ("block comments untouched", '/* "ネ */ "ネ"', '/* "ネ */ "\\203\\154"'),
        ("ASCII code untouched", 'int x = 1; // ok', 'int x = 1; // ok'),
    ]

    def test_cases(self):
        for name, source, expected in self.CASES:
            with self.subTest(name):
                self.assertEqual(tool.convert(source), expected)

    def test_the_bytes_are_cp932(self):
        converted = tool.convert('"ゲームオーバー①"')
        written = converted[1:-1].encode("ascii").decode("unicode_escape").encode("latin-1")
        self.assertEqual(written, "ゲームオーバー①".encode("cp932"))


if __name__ == "__main__":
    unittest.main()
