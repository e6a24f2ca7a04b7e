#!/usr/bin/env python3
"""valdoria-calc batch in plain Python: the peer the program's batch speed is compared with.

usage: batch_peer.py [CASES.jsonl|-]

A port of the program's own batch (cli/, case/ and calc/) to the Python standard library: it
reads the same JSON lines and writes, for each case, the line valdoria-calc batch writes -- the
result texts, every module variable in its text form, the valve, the review notes -- and exits
with the same status. Numbers are read and written as the program does: a JSON number as its
shortest text read back as box text, every box through the leading-number reading, the held
values as 15-significant-digit text forms, the results rounded half away from zero on their
15-digit decimal form, saturated steam by IAPWS-IF97.

Options the generated cases never carry (the relief conditions, --substance, the project data
and "report") are answered with an error line saying this peer does not handle them.
"""
import json
import math
import os
import re
import sys

LINE_LIMIT = 1 << 20  # bytes, without the line feed


def speaks_chinese():
    for name in ("LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(name)
        if value:
            return value[:2] == "zh"
    return False


CHINESE = speaks_chinese()


def say(english, chinese):
    return chinese if CHINESE else english


class UsageError(Exception):
    pass


# --- text forms -------------------------------------------------------------------------------

def fifteen_digits(magnitude):
    """The 15 significant digits of a finite, non-zero magnitude and the exponent of the first."""
    text = "%.14e" % magnitude
    mantissa, exponent = text.split("e")
    digits = mantissa.replace(".", "")
    exponent = int(exponent)
    # Next to the largest double the rounding would leave the double range.
    if exponent == 308 and digits > "179769313486231":
        digits = "179769313486231"
    return digits, exponent


def number_text_form(value):
    """A Number's text form: 15 significant digits, trailing zeros dropped, exponent form from
    1E+15 up and below 1E-4."""
    if value == 0:
        return "0"
    if not math.isfinite(value):
        return ""
    digits, e = fifteen_digits(abs(value))
    digits = digits.rstrip("0") or "0"
    sign = "-" if value < 0 else ""
    if e >= 15 or e < -4:
        text = sign + digits[0]
        if len(digits) > 1:
            text += "." + digits[1:]
        return text + ("E-" if e < 0 else "E+") + "%02d" % abs(e)
    if e < 0:
        return sign + "0." + "0" * (-e - 1) + digits
    if e + 1 >= len(digits):
        return sign + digits + "0" * (e + 1 - len(digits))
    return sign + digits[:e + 1] + "." + digits[e + 1:]


def format_fixed(value, decimals):
    """"##0.000" and its kin: the 15-digit decimal form rounded half away from zero."""
    if not math.isfinite(value):
        return ""
    scaled = ""
    whole = 0
    if value != 0:
        scaled, exponent = fifteen_digits(abs(value))
        whole = exponent + 1
        if whole <= 0:
            scaled = "0" * -whole + scaled
            whole = 0
        elif whole > len(scaled):
            scaled += "0" * (whole - len(scaled))
    keep = whole + decimals
    if len(scaled) <= keep:
        scaled += "0" * (keep - len(scaled))
    else:
        up = scaled[keep] >= "5"
        scaled = scaled[:keep]
        if up:
            bigger = str(int(scaled or "0") + 1).zfill(len(scaled))
            if len(bigger) > len(scaled):
                whole += 1
            scaled = bigger
    integer = scaled[:whole].lstrip("0") or "0"
    fraction = scaled[whole:]
    zero = integer == "0" and fraction.strip("0") == ""
    text = ("-" if value < 0 and not zero else "") + integer
    if decimals > 0:
        text += "." + fraction
    return text


def fixed3(value):
    return format_fixed(value, 3)


def shortest_text(value):
    """The shortest text that reads back to value, fixed or exponent form, whichever is shorter
    (fixed when they are as long): as C++'s std::to_chars writes a double."""
    if value == 0:
        return "-0" if math.copysign(1, value) < 0 else "0"
    sign = "-" if value < 0 else ""
    mantissa, _, exponent = ("%r" % abs(value)).partition("e")
    if "." in mantissa:
        whole, fraction = mantissa.split(".")
    else:
        whole, fraction = mantissa, ""
    exponent = int(exponent or 0)
    digits = (whole + fraction).lstrip("0")
    point = len(whole) + exponent - (len(whole + fraction) - len(digits))
    # value = 0.digits × 10^point
    digits = digits.rstrip("0") or "0"
    if point >= len(digits):
        fixed = digits + "0" * (point - len(digits))
    elif point > 0:
        fixed = digits[:point] + "." + digits[point:]
    else:
        fixed = "0." + "0" * -point + digits
    e = point - 1
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    scientific += ("e-" if e < 0 else "e+") + "%02d" % abs(e)
    return sign + (fixed if len(fixed) <= len(scientific) else scientific)


# --- reading numbers --------------------------------------------------------------------------

def is_digit(ch):
    return "0" <= ch <= "9"


def mantissa_length(text):
    """Length of the leading [sign] digits-with-at-most-one-point; 0 when it holds no digit."""
    pos = 0
    if pos < len(text) and text[pos] in "+-":
        pos += 1
    digits = False
    point = False
    while pos < len(text):
        ch = text[pos]
        if is_digit(ch):
            digits = True
        elif ch == "." and not point:
            point = True
        else:
            break
        pos += 1
    return pos if digits else 0


def exponent_length(text, letters):
    if not text or text[0] not in letters:
        return 0
    pos = 1
    if pos < len(text) and text[pos] in "+-":
        pos += 1
    first = pos
    while pos < len(text) and is_digit(text[pos]):
        pos += 1
    return pos if pos > first else 0


def decimal_to_double(number):
    """A decimal of the shape [sign] digits[.digits][e[sign]digits], correctly rounded; beyond
    the double range an infinity, below it a zero."""
    return float(number)


def compact(text):
    return text.replace(" ", "").replace("\t", "").replace("\n", "")


def parse_number(text):
    """A box's leading number: blanks dropped wherever they stand, then the longest leading
    [sign] digits[.digits] [E|D [sign] digits]; no digit gives 0."""
    text = compact(text)
    pos = mantissa_length(text)
    if pos == 0:
        return 0.0
    exp = exponent_length(text[pos:], "EeDd")
    if exp > 0:
        if text[pos] in "Dd":
            return decimal_to_double(text[:pos] + "e" + text[pos + 1:pos + exp])
        pos += exp
    return decimal_to_double(text[:pos])


def is_whole_number(text):
    text = compact(text)
    if not text:
        return True
    length = mantissa_length(text)
    if length == 0:
        return False
    length += exponent_length(text[length:], "EeDd")
    return length == len(text)


def reads_as_nothing(text):
    return not compact(text) or parse_number(text) == 0 or not is_whole_number(text)


def strict_number(text):
    """The whole text (blanks and tabs around it allowed) as a number, else None."""
    text = text.strip(" \t")
    pos = mantissa_length(text)
    if pos == 0:
        return None
    pos += exponent_length(text[pos:], "Ee")
    if pos != len(text):
        return None
    return decimal_to_double(text)


def is_blank(text, blanks=" \t\n"):
    return all(ch in blanks for ch in text)


INVISIBLE = [(0x00AD, 0x00AD), (0x034F, 0x034F), (0x061C, 0x061C), (0x180E, 0x180E),
             (0x200B, 0x200F), (0x202A, 0x202E), (0x2060, 0x2064), (0x2066, 0x206F),
             (0xFE00, 0xFE0F), (0xFEFF, 0xFEFF), (0xFFF9, 0xFFFB), (0xE0001, 0xE0001),
             (0xE0020, 0xE007F)]
ASCII_FORMS = {0xFF0E: ".", 0x3002: ".", 0xFF0D: "-", 0x2212: "-", 0xFF0B: "+", 0xFF45: "e",
               0xFF25: "E", 0x3000: " "}
ASCII_FORMS.update({0xFF10 + n: str(n) for n in range(10)})


def normalize_typed_text(text):
    """As a box takes what is typed: full-width digits and signs in ASCII, invisible format
    characters removed."""
    if text.isascii():
        return text
    out = []
    for ch in text:
        code = ord(ch)
        if any(low <= code <= high for low, high in INVISIBLE):
            continue
        out.append(ASCII_FORMS.get(code, ch))
    return "".join(out)


def round_half_away(value):
    whole = math.floor(abs(value))
    if abs(value) - whole >= 0.5:
        whole += 1
    return math.copysign(whole, value)


# --- held values and checked arithmetic -------------------------------------------------------

TYPE_MISMATCH = "不是有效的数值"
DIVISION_BY_ZERO = "除数为零"
NEGATIVE_ROOT = "负数不能开方"
ZERO_TO_NEGATIVE_POWER = "零不能取负数次幂"
OVERFLOW = "数值超出范围"
NO_FORMULA = "没有适用的计算公式"


class Blame:
    """The input a failing step concerns and what is wrong with it (empty: "的值无效")."""
    __slots__ = ("input", "problem")

    def __init__(self, input_, problem=""):
        self.input = input_
        self.problem = problem


class CalcError(Exception):
    def __init__(self, kind, input_, message):
        super().__init__(message)
        self.kind = kind
        self.input = input_
        self.message = message


def fail_calculation(kind, blame):
    problem = blame.problem or "的值无效"
    raise CalcError(kind, blame.input, "计算失败：" + blame.input + problem + "（" + kind + "）。")


SEVERAL_INPUTS = Blame("输入的参数", "过大或过小")
SMALLEST_NORMAL = sys.float_info.min


class CalcValue:
    """A module variable: Empty, a 16-bit Integer, a Number or a Text."""
    __slots__ = ("kind", "value")

    def __init__(self, kind="empty", value=None):
        self.kind = kind
        self.value = value

    @staticmethod
    def integer(value):
        return CalcValue("integer", value)

    @staticmethod
    def number(value):
        return CalcValue("number", value)

    @staticmethod
    def text(value):
        return CalcValue("text", value)

    def is_empty(self):
        return self.kind == "empty"

    def try_numeric(self):
        if self.kind == "empty":
            return 0.0
        if self.kind == "text":
            return strict_number(self.value)
        return float(self.value)

    def numeric(self, blame):
        value = self.try_numeric()
        if value is None:
            fail_calculation(TYPE_MISMATCH, blame)
        if not math.isfinite(value):
            fail_calculation(OVERFLOW, blame)
        return value

    def text_form(self):
        if self.kind == "empty":
            return ""
        if self.kind == "integer":
            return str(self.value)
        if self.kind == "number":
            return number_text_form(self.value)
        return self.value


def fail(kind, blame):
    if blame is None:
        fail_calculation(kind, SEVERAL_INPUTS)
    if kind == OVERFLOW and blame is not SEVERAL_INPUTS:
        fail_calculation(kind, Blame(blame.input))
    fail_calculation(kind, blame)


def shared_input(a, b):
    if a.input != b.input:
        return SEVERAL_INPUTS
    if not a.problem or a.problem == b.problem:
        return a
    if not b.problem:
        return b
    return SEVERAL_INPUTS


def joint(a, b):
    if b.blame is None or a.blame is b.blame:
        return a.blame
    if a.blame is None:
        return b.blame
    return shared_input(a.blame, b.blame)


def ilogb(x):
    if math.isinf(x):
        return 2 ** 31 - 1
    return math.frexp(x)[1] - 1


def dominant(a, b):
    if a.blame is None or b.blame is None:
        return joint(a, b)

    def distance(x):
        return 0 if x == 0 else abs(ilogb(x))
    return b.blame if distance(b.value) > distance(a.value) else a.blame


class Checked:
    """A number that stops a calculation at the limits of the numbers instead of becoming an
    infinity, and names the input a failure concerns (its blame; None for a constant)."""
    __slots__ = ("value", "blame")

    def __init__(self, value, blame=None):
        self.value = value
        self.blame = blame

    @staticmethod
    def read(value, blame):
        """A value read from an input or held by the window; an infinity stops here."""
        if not math.isfinite(value):
            fail(OVERFLOW, blame)
        return Checked(value, blame)

    def blamed(self, blame):
        return Checked(self.value, blame)

    @staticmethod
    def result(value, a, b):
        if not math.isfinite(value):
            fail(OVERFLOW, dominant(a, b))
        return Checked(value, joint(a, b))

    def __add__(self, other):
        other = checked(other)
        return Checked.result(self.value + other.value, self, other)

    def __radd__(self, other):
        return checked(other) + self

    def __sub__(self, other):
        other = checked(other)
        return Checked.result(self.value - other.value, self, other)

    def __rsub__(self, other):
        return checked(other) - self

    def __mul__(self, other):
        other = checked(other)
        product = self.value * other.value
        if product == 0:
            if self.value == 0 and self.blame is not None:
                return Checked(product, self.blame)
            if other.value == 0 and other.blame is not None:
                return Checked(product, other.blame)
            return Checked(product, joint(self, other))
        return Checked.result(product, self, other)

    def __rmul__(self, other):
        return checked(other) * self

    def __truediv__(self, other):
        other = checked(other)
        if other.value == 0:
            fail(DIVISION_BY_ZERO, other.blame)
        quotient = self.value / other.value
        if self.value != 0 and abs(quotient) < SMALLEST_NORMAL:
            fail(OVERFLOW, dominant(self, other))
        return Checked.result(quotient, self, other)

    def __rtruediv__(self, other):
        return checked(other) / self


def checked(value):
    return value if isinstance(value, Checked) else Checked(float(value))


def csqrt(x):
    if x.value < 0:
        fail(NEGATIVE_ROOT, x.blame)
    return Checked(math.sqrt(x.value), x.blame)


def cpow(base, exponent):
    b = base.value
    e = exponent.value if isinstance(exponent, Checked) else float(exponent)
    if b < 0 and math.trunc(e) != e:
        fail(NEGATIVE_ROOT, base.blame)
    if b == 0 and e < 0:
        fail(ZERO_TO_NEGATIVE_POWER, base.blame)
    try:
        value = math.pow(b, e)
    except OverflowError:
        value = math.inf
    return Checked.result(value, base, checked(exponent))


def read_box(text, blame):
    return Checked.read(parse_number(text), blame)


def reread(value, blame):
    return Checked.read(parse_number(value.text_form()), blame)


def numeric_of(value, blame):
    return Checked.read(value.numeric(blame), blame)


def fail_naming_box(kind, caption, typed):
    message = "计算失败：" + caption
    if is_blank(typed):
        message += "为空（按0计算），计算无法进行：请填写" + caption + "。"
    elif is_whole_number(typed):
        message += "读作0（输入“" + typed + "”），计算无法进行：请核对" + caption + "。"
    else:
        message += ("中输入的“" + typed + "”不全是数字，只读到了" +
                    number_text_form(parse_number(typed)) +
                    "，计算无法进行：请只输入一个数（半角数字，小数点用“.”，不带逗号和单位）。")
    raise CalcError(kind, caption, message)


def rethrow_naming_box(error, boxes, retry):
    """A stopped calculation whose cause is a box that reads as nothing names that box: the
    first that alone lets a retry with its typical value through, else the first of several
    that the others cannot do without; otherwise the error stands."""
    suspects = [n for n, (_, typed, _) in enumerate(boxes) if reads_as_nothing(typed)]
    for n in suspects:
        if retry([n]):
            fail_naming_box(error.kind, boxes[n][0], boxes[n][1])
    if len(suspects) > 1 and retry(suspects):
        for n in suspects:
            if not retry([other for other in suspects if other != n]):
                fail_naming_box(error.kind, boxes[n][0], boxes[n][1])
    raise error


# --- the formulas -----------------------------------------------------------------------------

PD_ZERO = Blame("设计压力P", "使泄放压力Pd为0")
K_MINUS_ONE = Blame("气体绝热系数k", "不能为-1")
K_ONE = Blame("气体绝热系数k", "不能为1")
K_ZERO = Blame("气体绝热系数k", "不能为0")
K_BELOW_MINUS_ONE = Blame("气体绝热系数k", "不能小于-1")
K_NEGATIVE_ROOT = Blame("气体绝热系数k", "不能为负数")
C_ZERO = Blame("气体绝热系数k", "使气体特征系数C为0")
ABSOLUTE_ZERO = Blame("设计温度t", "不能为-273℃")
Z_ZERO = Blame("气体压缩系数Z", "不能为0")
M_ZERO = Blame("气体摩尔质量M", "不能为0")
MASS_OVER_ZT = Blame("气体摩尔质量M、压缩系数Z与设计温度t", "使M/(ZT)不大于0")
PRESSURE_FUNCTION = Blame("气体绝热系数k与设计压力P", "使亚临界流动的压力函数不大于0")
STEAM_ABOVE_22 = Blame("设计压力P", "过高：泄放压力Pd超过22MPa，饱和水蒸气不存在")
NEGATIVE_AREA = Blame("最小排放面积A", "为负数，请检查输入的参数")
Q_ZERO = Blame("气体汽化潜热q", "不能为0")
DELTA_ZERO = Blame("保温层厚度δ", "不能为0")
INSULATED_TOO_HOT = Blame("设计温度t", "高于650℃，有完善绝热保温层时泄放量公式中的(650-t)为负")


def require_positive(term, negative, zero):
    if term.value < 0:
        fail_calculation(NEGATIVE_ROOT, negative)
    if term.value == 0:
        fail_calculation(DIVISION_BY_ZERO, zero)


def two_over_k_plus_one(k):
    return (2 / (k + 1).blamed(K_MINUS_ONE)).blamed(K_BELOW_MINUS_ONE)


def k_minus_one(k):
    return (k - 1).blamed(K_ONE)


def relief_pressure(P):
    return 1.1 * P + 0.1


def pressure_ratio(P0, Pd):
    return P0 / Pd.blamed(PD_ZERO)


def critical_ratio(k):
    exponent = k / k_minus_one(k)
    return cpow(two_over_k_plus_one(k), exponent)


def coefficient_c(k):
    exponent = (k + 1) / k_minus_one(k)
    base = two_over_k_plus_one(k)
    return 520 * csqrt((k * cpow(base, exponent)).blamed(K_NEGATIVE_ROOT))


def absolute_temperature(t):
    return (t + 273).blamed(ABSOLUTE_ZERO)


def density_at_relief(rho1, Pd, T):
    return 273 * rho1 * 10 * Pd / T


def pipe_relief_rate(d, rho, v):
    return d * d * (2.83e-3 * rho * v)


def critical_area(W, K, Pd, M, Z, T, C, in_turn):
    ratio = M / Z.blamed(Z_ZERO) / T
    require_positive(ratio, MASS_OVER_ZT, M_ZERO)
    if C.value == 0:
        fail_calculation(DIVISION_BY_ZERO, C_ZERO)
    if in_turn:
        return W / 0.076 / C / K / Pd / csqrt(ratio)
    return W / (0.076 * C * K * Pd * csqrt(ratio))


def subcritical_area(W, K, Pd, M, Z, T, k, r):
    Q = M / (T * Z.blamed(Z_ZERO))
    R = k / k_minus_one(k)
    k_zero = k.blamed(K_ZERO)
    first = cpow(r, 2 / k_zero)
    B = R * (first - cpow(r, (k + 1) / k_zero))
    require_positive(Q, MASS_OVER_ZT, M_ZERO)
    require_positive(B, PRESSURE_FUNCTION, PRESSURE_FUNCTION)
    return W / (55.85 * K * Pd * csqrt(Q * B))


def steam_area(W, K, Pd):
    A = W / 5.25 / K / Pd
    if Pd.value > 22:
        fail_calculation(NO_FORMULA, STEAM_ABOVE_22)
    if Pd.value <= 10:
        return A
    return A * ((229.2 * Pd - 7315) / (190.6 * Pd - 6895))


def throat_diameter(A):
    return csqrt((A / 0.785).blamed(NEGATIVE_AREA))


def uninsulated_relief_rate(F, Ar, q):
    return 255000 * F * cpow(Ar, 0.82) / q.blamed(Q_ZERO)


def insulated_relief_rate(t, lam, Ar, delta, q):
    if t.value > 650:
        fail_calculation(NO_FORMULA, INSULATED_TOO_HOT)
    return 2.61 * (650 - t) * lam * cpow(Ar, 0.82) / (delta.blamed(DELTA_ZERO) / 1000) / \
        q.blamed(Q_ZERO)


# --- saturated steam, IAPWS-IF97 --------------------------------------------------------------

TRIPLE_POINT_PRESSURE = 611.212677e-6  # MPa
CRITICAL_PRESSURE = 22.064  # MPa
CRITICAL_TEMPERATURE = 647.096  # K
GAS_CONSTANT = 0.461526  # kJ/(kg·K)
REGION23_TEMPERATURE = 623.15  # K
CRITICAL_DENSITY = 322  # kg/m³

N4 = [0, 0.11670521452767e4, -0.72421316703206e6, -0.17073846940092e2, 0.12020824702470e5,
      -0.32325550322333e7, 0.14915108613530e2, -0.48232657361591e4, 0.40511340542057e6,
      -0.23855557567849, 0.65017534844798e3]

# Region 2, residual part of the Gibbs free energy: I, J, n.
REGION2_RESIDUAL = [
    (1, 0, -0.17731742473213e-2), (1, 1, -0.17834862292358e-1), (1, 2, -0.45996013696365e-1),
    (1, 3, -0.57581259083432e-1), (1, 6, -0.50325278727930e-1), (2, 1, -0.33032641670203e-4),
    (2, 2, -0.18948987516315e-3), (2, 4, -0.39392777243355e-2), (2, 7, -0.43797295650573e-1),
    (2, 36, -0.26674547914087e-4), (3, 0, 0.20481737692309e-7), (3, 1, 0.43870667284435e-6),
    (3, 3, -0.32277677238570e-4), (3, 6, -0.15033924542148e-2), (3, 35, -0.40668253562649e-1),
    (4, 1, -0.78847309559367e-9), (4, 2, 0.12790717852285e-7), (4, 3, 0.48225372718507e-6),
    (5, 7, 0.22922076337661e-5), (6, 3, -0.16714766451061e-10), (6, 16, -0.21171472321355e-2),
    (6, 35, -0.23895741934104e2), (7, 0, -0.59059564324270e-17), (7, 11, -0.12621808899101e-5),
    (7, 25, -0.38946842435739e-1), (8, 8, 0.11256211360459e-10), (8, 36, -0.82311340897998e1),
    (9, 13, 0.19809712802088e-7), (10, 4, 0.10406965210174e-18),
    (10, 10, -0.10234747095929e-12), (10, 14, -0.10018179379511e-8),
    (16, 29, -0.80882908646985e-10), (16, 50, 0.10693031879409), (18, 57, -0.33662250574171),
    (20, 20, 0.89185845355421e-24), (20, 35, 0.30629316876232e-12),
    (20, 48, -0.42002467698208e-5), (21, 21, -0.59056029685639e-25),
    (22, 53, 0.37826947613457e-5), (23, 39, -0.12768608934681e-14),
    (24, 26, 0.73087610595061e-28), (24, 40, 0.55414715350778e-16),
    (24, 58, -0.94369707241210e-6),
]

VAPOUR_C = [-2.03150240, -2.68302940, -5.38626492, -17.2991605, -44.7586581, -63.9201063]
VAPOUR_E = [2.0 / 6, 4.0 / 6, 8.0 / 6, 18.0 / 6, 37.0 / 6, 71.0 / 6]


def saturation_temperature(pressure):
    if not (TRIPLE_POINT_PRESSURE <= pressure <= CRITICAL_PRESSURE):
        return None
    beta = math.pow(pressure, 0.25)
    e = beta * beta + N4[3] * beta + N4[6]
    f = N4[1] * beta * beta + N4[4] * beta + N4[7]
    g = N4[2] * beta * beta + N4[5] * beta + N4[8]
    d = 2 * g / (-f - math.sqrt(f * f - 4 * e * g))
    return (N4[10] + d - math.sqrt((N4[10] + d) * (N4[10] + d) - 4 * (N4[9] + N4[10] * d))) / 2


def region2_density(pressure, temperature):
    pi = pressure
    tau = 540 / temperature
    residual = 0.0
    for I, J, n in REGION2_RESIDUAL:
        residual += n * I * math.pow(pi, I) * math.pow(tau - 0.5, J)
    volume = GAS_CONSTANT * temperature / (pressure * 1000) * (1 + residual)
    return 1 / volume


def supplementary_vapour_density(temperature):
    tau = 1 - temperature / CRITICAL_TEMPERATURE
    total = 0.0
    for c, e in zip(VAPOUR_C, VAPOUR_E):
        total += c * math.pow(tau, e)
    return CRITICAL_DENSITY * math.exp(total)


def saturated_vapour_density(pressure):
    """ρ″ at a pressure in MPa, None off the saturation line."""
    temperature = saturation_temperature(pressure)
    if temperature is None:
        return None
    if temperature <= REGION23_TEMPERATURE:
        return region2_density(pressure, temperature)
    return supplementary_vapour_density(temperature)


# --- valve sizes ------------------------------------------------------------------------------

VALVE_SIZES = [(20, 32), (25, 40), (32, 50), (50, 80), (65, 100), (100, 150), (125, 200)]
LARGEST_THROAT = VALVE_SIZES[-1][0]
MOST_VALVES = 10000


def find_valve_size(dt):
    row = None
    for size in VALVE_SIZES:
        if dt <= size[0]:
            row = size
            break
    if dt > LARGEST_THROAT:
        row = None
    return row


def count_valves(dt):
    """(count, (do, DN)): one valve within range, else the fewest of one size whose areas add up
    to dt's, the smallest size of that count; None for no count."""
    if not math.isfinite(dt):
        return None
    row = find_valve_size(dt)
    if row:
        return 1, row
    need = dt * dt

    def enough(count, do):
        return count * do * do >= need
    estimate = math.ceil(need / (float(LARGEST_THROAT) * LARGEST_THROAT))
    if estimate > MOST_VALVES:
        return None
    count = int(estimate)
    while count > 1 and enough(count - 1, LARGEST_THROAT):
        count -= 1
    while not enough(count, LARGEST_THROAT):
        count += 1
    if count > MOST_VALVES:
        return None
    for size in VALVE_SIZES:
        if enough(count, size[0]):
            return count, size
    return None


def valve_for_text(dt_text):
    dt = strict_number(dt_text)
    if dt is None:
        return None, None
    return find_valve_size(dt), count_valves(dt)


# --- plausible ranges -------------------------------------------------------------------------

PRESSURE_SLIPS = [("bar", 0.1, 0), ("kPa", 0.001, 0)]
TEMPERATURE_SLIPS = [("K", 1, -273.15), ("℉", 1 / 1.8, -32 / 1.8)]
MILLIMETRE_SLIPS = [("m", 1000, 0), ("cm", 10, 0), ("英寸", 25.4, 0)]
VELOCITY_SLIPS = [("m/min", 1 / 60.0, 0), ("km/h", 1 / 3.6, 0)]
MOLAR_MASS_SLIPS = [("kg/mol", 1000, 0)]
DENSITY_SLIPS = [("g/cm³", 1000, 0)]
METRE_SLIPS = [("mm", 0.001, 0), ("cm", 0.01, 0)]
LATENT_HEAT_SLIPS = [("J/kg", 0.001, 0)]
PERCENT_SLIPS = [("百分数", 0.01, 0)]
THICKNESS_SLIPS = [("m", 1000, 0), ("cm", 10, 0)]
CONDUCTIVITY_SLIPS = [("W/(m·K)", 3.6, 0), ("kcal/(m·h·℃)", 4.1868, 0)]


class Range:
    def __init__(self, code, unit, low, high, low_open, low_reason, high_reason, slips):
        self.code = code
        self.unit = unit
        self.low = low
        self.high = high
        self.low_open = low_open
        self.low_reason = low_reason
        self.high_reason = high_reason
        self.slips = slips

    def within(self, value):
        above_low = value > self.low if self.low_open else value >= self.low
        return above_low and value <= self.high


RANGES = {
    "gas-pressure": Range("pressure-range", "MPa", 0.1, 35, False,
                          "GB150不适用于设计压力低于0.1MPa的容器",
                          "GB150只适用于设计压力不大于35MPa的容器", PRESSURE_SLIPS),
    "gas-temperature": Range("temperature-range", "℃", -200, 800, False,
                             "低于-200℃已超出本方法的适用范围",
                             "GB150所列材料的许用应力最高只到800℃", TEMPERATURE_SLIPS),
    "pipe-diameter": Range("pipe-diameter-range", "mm", 10, 1500, False,
                           "向容器进气的管道最小约为DN10", "向容器进气的管道没有大于DN1500的",
                           MILLIMETRE_SLIPS),
    "velocity": Range("velocity-range", "m/s", 0.5, 100, False, "管道中的气体流速不低于约0.5m/s",
                      "管道中的气体流速一般为5～60m/s，不超过100m/s", VELOCITY_SLIPS),
    "compressibility": Range("compressibility-range", "", 0.3, 1.2, False,
                             "气体的压缩系数只在临界点附近才低到0.23～0.29，如水0.23、氨0.24",
                             "35MPa以内气体的压缩系数不超过约1.2，氢气在35MPa、常温下约为1.2", []),
    "molar-mass": Range("molar-mass-range", "kg/kmol", 2, 360, False,
                        "最轻的气体氢气M=2.016kg/kmol", "常见气体中最重的六氟化铀M=352kg/kmol",
                        MOLAR_MASS_SLIPS),
    "exponent": Range("exponent-range", "", 1, 1.67, True, "气体绝热系数总大于1",
                      "单原子气体的1.67是上限，双原子气体约1.40", []),
    "standard-density": Range("standard-density-range", "kg/m³", 0.08, 16, False,
                              "最轻的氢气标况下密度为0.0899kg/m³",
                              "常见气体中最重的六氟化铀标况下密度约15.7kg/m³", DENSITY_SLIPS),
    "liquefied-pressure": Range(
        "pressure-range", "MPa", 0.1, 11.3, False, "GB150不适用于设计压力低于0.1MPa的容器",
        "液化气体在其临界压力以上不再是液体，常见液化气体中临界压力最高的氨为11.3MPa",
        PRESSURE_SLIPS),
    "liquefied-temperature": Range(
        "temperature-range", "℃", -200, 200, False, "低于-200℃已超出本方法的适用范围",
        "液化气体在其临界温度以上不再是液体，常见液化气体中临界温度最高的二氧化硫为157.5℃",
        TEMPERATURE_SLIPS),
    "length": Range("length-range", "m", 0.2, 60, False, "最小的液化气体容器（钢瓶）总长也有约0.3m",
                    "卧式储罐的总长不超过约60m", METRE_SLIPS),
    "outer-diameter": Range("vessel-diameter-range", "m", 0.1, 30, False,
                            "最小的液化气体钢瓶外直径约0.2m", "最大的球罐外直径约25m", METRE_SLIPS),
    "latent-heat": Range(
        "latent-heat-range", "kJ/kg", 50, 1400, False,
        "液化气体的汽化潜热约为100～1400kJ/kg，如氯288、丙烷426、氨1370，只在临界点附近才低于50kJ/kg",
        "液化气体中汽化潜热最大的氨为1370kJ/kg", LATENT_HEAT_SLIPS),
    "factor": Range("factor-range", "", 0.1, 1, False, "系数F按一位小数计入，小于0.1即为0",
                    "系数F不大于1，无任何保护的容器为1.0", PERCENT_SLIPS),
    "liquid-level": Range("liquid-level-range", "m", 0.1, 60, False, "立式容器的最高液位不低于约0.1m",
                          "立式容器的高度不超过约60m", METRE_SLIPS),
    "insulation-thickness": Range("insulation-thickness-range", "mm", 10, 1000, False,
                                  "薄于10mm的保温层不能算作完善的绝热保温层",
                                  "容器的保温层不超过约1000mm，低温储罐的珠光砂夹层也是如此",
                                  THICKNESS_SLIPS),
    "conductivity": Range("conductivity-range", "kJ/(m·h·℃)", 0.07, 1.5, False,
                          "导热系数最低的隔热材料聚氨酯泡沫约为0.02W/(m·K)，即0.072kJ/(m·h·℃)",
                          "1.5kJ/(m·h·℃)即0.42W/(m·K)，已不是隔热材料", CONDUCTIVITY_SLIPS),
    "throat": Range("throat-range", "mm", 1, math.inf, False,
                    "喉径小于1mm的全启式安全阀并不存在，这样小的泄放量多半是某个参数的单位有误", "",
                    []),
}


def rounded(value):
    """Four significant digits at most, as the text form writes them."""
    if value == 0 or not math.isfinite(value):
        return number_text_form(value)
    scale = math.pow(10.0, 3 - math.floor(math.log10(abs(value))))
    return number_text_form(round_half_away(value * scale) / scale)


def range_note(quantity, caption, value, more_slips=()):
    rng = RANGES[quantity]
    if rng.within(value):
        return None
    unit = rng.unit
    below = value <= rng.low if rng.low_open else value < rng.low
    if math.isfinite(value):
        read = number_text_form(value)
    else:
        read = "-∞" if value < 0 else "∞"
    text = caption + "=" + read + unit
    if below:
        text += ("不大于" if rng.low_open else "低于") + number_text_form(rng.low) + unit
    else:
        text += "高于" + number_text_form(rng.high) + unit
    text += "（" + (rng.low_reason if below else rng.high_reason) + "）"
    for typed_in, factor, offset in list(rng.slips) + list(more_slips):
        right = value * factor + offset
        if rng.within(right):
            text += "，若输入的是" + typed_in + "，应为" + rounded(right) + unit
    text += "：请核对" + caption
    if unit:
        text += "及其单位（" + unit + "）"
    text += "。"
    return Note(rng.code, caption, text)


# --- review notes -----------------------------------------------------------------------------

class Note:
    __slots__ = ("code", "input", "text")

    def __init__(self, code, input_, text):
        self.code = code
        self.input = input_
        self.text = text


class Notes:
    def __init__(self):
        self.notes = []

    def add(self, code, input_, text):
        self.notes.append(Note(code, input_, text))

    def has(self, code):
        return any(note.code == code for note in self.notes)


class Ranges:
    """Range notes, kept apart until the notes naming their cause have read them."""

    def __init__(self):
        self.notes = []

    def check(self, quantity, caption, value, more_slips=()):
        note = range_note(quantity, caption, value, more_slips)
        if note:
            self.notes.append(note)

    def first_input(self):
        return self.notes[0].input if self.notes else ""

    def move_to(self, notes):
        notes.notes.extend(self.notes)
        self.notes = []


def shown(value):
    if not math.isfinite(value):
        return "-∞" if value < 0 else "∞"
    return number_text_form(value)


def quoted(text):
    return "“" + text + "”"


def percent(fraction):
    # Beyond 15 digits a percentage is written in its text form, as the program writes it.
    value = round_half_away(abs(fraction) * 100)
    if value < 1e15:
        return str(int(value)) + "%"
    return shown(value) + "%"


def not_wholly_numbers(boxes, notes):
    for caption, text in boxes:
        if is_whole_number(text):
            continue
        notes.add("not-a-number", caption,
                  caption + "中输入的" + quoted(text) + "不全是数字，只读到了" +
                  shown(parse_number(text)) +
                  "：请只输入一个数（半角数字，小数点用“.”，不带逗号和单位）。")


def zero_box(caption, text, ws_text, notes):
    said = "为空，按0计算" if is_blank(text) else "读作0（输入" + quoted(text) + "）"
    notes.add("zero-input", caption,
              caption + said + "，使安全泄放量Ws为" + ws_text +
              "，最小排放面积A与喉径dt也随之为0：请填写" + caption + "。")


def zero_result(ws, a, dt, ranges, factors, notes):
    for caption, text in (("安全泄放量Ws", ws), ("最小排放面积A", a), ("喉径dt", dt)):
        if not text or parse_number(text) != 0:
            continue
        culprit = ranges.first_input()
        if not culprit:
            advice = "请检查" + "、".join(c for c, _ in factors) + "是否过小或单位是否有误"
        else:
            advice = "很可能是" + culprit + "的值或单位有误（见其提示），请核对" + culprit
        notes.add("zero-result", culprit,
                  caption + "为" + text + "，结果按三位小数显示为0，不能据此选用安全阀：" +
                  advice + "。")
        return


def negative_sizes(sizes, notes):
    for caption, text in sizes:
        value = parse_number(text)
        if not value < 0:
            continue
        notes.add("negative-size", caption,
                  caption + "输入为负数" + shown(value) +
                  "，其负号在平方或乘积中被掩盖，结果看似正常：请检查" + caption + "。")


def size_range(quantity, caption, text, ranges):
    value = parse_number(text)
    if value > 0:
        ranges.check(quantity, caption, value)


def throat_checks(dt_text, caption, ranges, result_noted, throat):
    dt = parse_number(dt_text)
    if not result_noted and dt > 0:
        throat.check("throat", caption, dt)
    if not dt > LARGEST_THROAT:
        return
    culprit = ranges.first_input()
    text = (caption + "=" + dt_text + "mm超过最大的标准喉径" + str(LARGEST_THROAT) +
            "mm，没有可选用的标准安全阀：")
    if not culprit:
        text += "请考虑设置多个安全阀或核对输入的参数。"
    else:
        text += "很可能是" + culprit + "的值或单位有误（见其提示），请先核对" + culprit + "。"
    throat.notes.append(Note("valve-out-of-range", culprit, text))


GAS_PRESSURE = "设计压力P"
GAS_TEMPERATURE = "设计温度t"
GAS_DIAMETER = "进口管内径d"
GAS_VELOCITY = "进口管流速v"
STEAM_DENSITY = "饱和水蒸气密度ρ"
GAS_COMPRESSIBILITY = "气体压缩系数Z"
GAS_MOLAR_MASS = "气体摩尔质量M"
GAS_EXPONENT = "气体绝热系数k"
STANDARD_DENSITY = "气体标况下密度ρ'"

MOLAR_VOLUME = 22.414  # m³/kmol at 0 ℃ and 101.325 kPa
STEAM_CRITICAL_RATIO = 0.577
OUTLET_PRESSURE = 0.12  # MPa
STEAM_DENSITY_TOLERANCE = 0.05
INSULATION_TEMPERATURE = 650  # ℃


def steam_density_text(density):
    return format_fixed(density, 1) if density >= 1 else format_fixed(density, 3)


def saturation_pressure_of_density(density):
    """The pressure at which saturated vapour has this density, by bisection; None off the line."""
    low = 0.001
    high = CRITICAL_PRESSURE - 0.001
    lowest = saturated_vapour_density(low)
    highest = saturated_vapour_density(high)
    if lowest is None or highest is None or density < lowest or density > highest:
        return None
    for _ in range(60):
        middle = (low + high) / 2
        at_middle = saturated_vapour_density(middle)
        if (at_middle if at_middle is not None else 0) < density:
            low = middle
        else:
            high = middle
    return (low + high) / 2


def near(value, reference):
    return reference is not None and reference > 0 and \
        abs(value / reference - 1) <= STEAM_DENSITY_TOLERANCE


def steam_density_note(boxes, vars_, notes):
    p = parse_number(boxes["pressure"])
    pd_text = vars_["pd"].text_form()
    pd = parse_number(pd_text)
    typed = boxes["steam-density"]
    density = parse_number(typed)
    at_pd = saturated_vapour_density(pd)
    if at_pd is None or is_blank(typed) or not is_whole_number(typed) or not density > 0:
        return
    deviation = density / at_pd - 1
    if abs(deviation) <= STEAM_DENSITY_TOLERANCE:
        return
    at_p = saturated_vapour_density(p)
    at_gauge = saturated_vapour_density(pd - 0.1)

    def read_at_text():
        read_at = saturation_pressure_of_density(density)
        return "（饱和蒸汽在约" + rounded(read_at) + "MPa下才有此密度）" if read_at is not None else ""
    if near(1 / density, at_pd):
        looks = ("它与比容v″=" + rounded(1 / at_pd) +
                 "m³/kg相符，看来输入的是比容（m³/kg）而不是密度，密度应为" +
                 steam_density_text(at_pd) + "kg/m³")
    elif near(density, at_p):
        looks = ("它与设计压力P=" + shown(p) + "MPa下的ρ″=" + steam_density_text(at_p) +
                 "kg/m³相符，看来是按设计压力P而不是泄放压力Pd查的水蒸气表")
    elif near(density, at_gauge):
        looks = ("它与" + rounded(pd - 0.1) + "MPa下的ρ″=" + steam_density_text(at_gauge) +
                 "kg/m³相符，看来是按表压查的水蒸气表，而Pd=1.1P+0.1已是绝对压力")
    elif deviation < 0:
        looks = ("它低于该压力下的饱和蒸汽密度" + read_at_text() +
                 "，像是过热蒸汽的密度，而本窗口只按饱和水蒸气计算，过热蒸汽不能按此选用安全阀")
    else:
        looks = ("它高于该压力下的饱和蒸汽密度" + read_at_text() +
                 "，像是按更高的压力查的表或湿蒸汽的密度")
    notes.add("steam-density", STEAM_DENSITY,
              "饱和水蒸气密度ρ=" + shown(density) + "kg/m³与泄放压力Pd=" + pd_text +
              "MPa下的饱和蒸汽密度ρ″=" + steam_density_text(at_pd) + "kg/m³（IAPWS-IF97）相差" +
              percent(deviation) + "，安全泄放量Ws与最小排放面积A随之偏" +
              ("小" if deviation < 0 else "大") + percent(deviation) + "：" + looks +
              "，请按泄放压力Pd查水蒸气表核对饱和水蒸气密度ρ。")


def steam_subcritical(vars_, notes):
    pd_text = vars_["pd"].text_form()
    pd = parse_number(pd_text)
    po = vars_["po"].try_numeric()
    limit = (po if po is not None else OUTLET_PRESSURE) / STEAM_CRITICAL_RATIO
    if pd < limit:
        notes.add("steam-subcritical", GAS_PRESSURE,
                  "泄放压力Pd=" + pd_text + "MPa低于" + fixed3(limit) +
                  "MPa，蒸汽流经安全阀已不是临界流动，而所用公式A=Ws/"
                  "(5.25KPd)只适用于临界流动：请按亚临界流动另行核算最小排放面积A。")


def value_or(value, other):
    return value if value is not None else other


def other_gas_ranges(boxes, vars_, ranges):
    ranges.check("exponent", GAS_EXPONENT,
                 value_or(vars_["k"].try_numeric(), parse_number(boxes["adiabatic-exponent"])))
    ranges.check("compressibility", GAS_COMPRESSIBILITY,
                 value_or(vars_["z"].try_numeric(), parse_number(boxes["compressibility"])))
    size_range("molar-mass", GAS_MOLAR_MASS, boxes["molar-mass"], ranges)
    size_range("standard-density", STANDARD_DENSITY, boxes["standard-density"], ranges)


def other_gas_checks(boxes, vars_, area_text, notes):
    # The density divides by Z: nothing of it is left out (the ideal-gas note is for the cases
    # of earlier versions, which the batch does not read).
    m = value_or(vars_["m"].try_numeric(), parse_number(boxes["molar-mass"]))
    standard_text = vars_["ρ1"].text_form()
    standard = parse_number(standard_text)
    expected = m / MOLAR_VOLUME
    if expected > 0 and abs(standard - expected) > 0.1 * expected:
        notes.add("standard-density", STANDARD_DENSITY,
                  "气体标况下密度ρ'=" + standard_text + "kg/m³与由摩尔质量换算的M/22.414=" +
                  fixed3(expected) + "kg/m³相差超过10%：请核对气体标况下密度ρ'与气体摩尔质量M。")


def review_gas(medium, boxes, vars_, ws, a, dt):
    notes = Notes()
    steam = medium == STEAM
    other = medium == OTHER_GAS
    read = [(GAS_PRESSURE, boxes["pressure"])]
    if not steam:
        read.append((GAS_TEMPERATURE, boxes["temperature"]))
    read.append((GAS_DIAMETER, boxes["pipe-diameter"]))
    read.append((GAS_VELOCITY, boxes["velocity"]))
    if steam:
        read.append((STEAM_DENSITY, boxes["steam-density"]))
    if other:
        read.append((GAS_COMPRESSIBILITY, boxes["compressibility"]))
        read.append((GAS_MOLAR_MASS, boxes["molar-mass"]))
        read.append((STANDARD_DENSITY, boxes["standard-density"]))
    not_wholly_numbers(read, notes)

    ranges = Ranges()
    ranges.check("gas-pressure", GAS_PRESSURE, parse_number(boxes["pressure"]))
    if not steam:
        ranges.check("gas-temperature", GAS_TEMPERATURE, parse_number(boxes["temperature"]))
    size_range("pipe-diameter", GAS_DIAMETER, boxes["pipe-diameter"], ranges)
    size_range("velocity", GAS_VELOCITY, boxes["velocity"], ranges)
    if other:
        other_gas_ranges(boxes, vars_, ranges)

    factors = [(GAS_DIAMETER, boxes["pipe-diameter"]), (GAS_VELOCITY, boxes["velocity"])]
    if steam:
        factors.append((STEAM_DENSITY, boxes["steam-density"]))
    if other:
        factors.append((STANDARD_DENSITY, boxes["standard-density"]))
    if parse_number(ws) == 0:
        for caption, text in factors:
            if parse_number(text) == 0:
                zero_box(caption, text, ws, notes)
    if not notes.has("zero-input"):
        zero_result(ws, a, dt, ranges, factors, notes)
    result_noted = notes.has("zero-input") or notes.has("zero-result")

    negative_sizes([(GAS_DIAMETER, boxes["pipe-diameter"])], notes)
    throat = Ranges()
    throat_checks(dt, "安全的喉径dt", ranges, result_noted, throat)
    ranges.move_to(notes)
    if steam:
        steam_density_note(boxes, vars_, notes)
        steam_subcritical(vars_, notes)
    if other:
        other_gas_checks(boxes, vars_, a, notes)
    throat.move_to(notes)
    return notes.notes


LIQUEFIED_BOXES = ["pressure", "temperature", "length", "outer-diameter", "molar-mass",
                   "adiabatic-exponent", "compressibility", "latent-heat", "environment-factor",
                   "liquid-level", "insulation-thickness", "conductivity"]
def liquefied_box_notes(boxes, vessel):
    """A liquefied gas lighter than methane; a horizontal vessel longer than 20 diameters or
    shorter than one."""
    notes = []
    def read(key):
        text = boxes.get(key, "")
        return None if text.strip(" \t\n\r") == "" else strict_number(text)
    m = read("molar-mass")
    if m is not None and 2 <= m < 16:
        notes.append(Note(
            "liquefied-molar-mass-low", "气体摩尔质量M",
            "气体摩尔质量M=" + shown(m) + "kg/kmol低于16kg/kmol，而常见液化气体中最轻的甲烷M=16.04kg/kmol"
            "（液氢、液氦等深冷液体不按本方法计算）：请核对气体摩尔质量M及其单位（kg/kmol）。"))
    length, d0 = read("length"), read("outer-diameter")
    if vessel in (HEMISPHERICAL, ELLIPTICAL) and length and d0 and length > 0 and d0 > 0:
        ratio = format_fixed(length / d0, 1)
        if length < d0:
            notes.append(Note(
                "vessel-shorter-than-diameter", "容器外直径D0",
                "容器总长L=" + shown(length) + "m小于外直径D0=" + shown(d0) + "m，而卧式容器的总长（含封头）"
                "不小于其直径：请核对容器外直径D0与容器总长L（单位均为m，是否差了一位小数）。"))
        elif length > 20 * d0:
            notes.append(Note(
                "vessel-slender", "容器外直径D0",
                "容器总长L=" + shown(length) + "m是外直径D0=" + shown(d0) + "m的" + ratio +
                "倍，卧式容器的长径比不超过约20：请核对容器外直径D0与容器总长L（单位均为m，是否差了一位小数）。"))
    return notes


LIQUEFIED_CAPTIONS = ["设计压力P", "设计温度t", "容器总长L", "容器外直径D0", "气体摩尔质量M",
                      "气体绝热系数k", "气体压缩系数Z", "气体汽化潜热q", "系数F", "容器最高液位h1",
                      "保温层厚度δ", "绝热材料导热系数λ"]


def factor_rounded(boxes, vars_, notes):
    typed = boxes["environment-factor"]
    typed_f = parse_number(typed)
    held_text = vars_["f"].text_form()
    held_f = parse_number(held_text)
    if typed_f == 0 or not abs(held_f - typed_f) > 0.1 * abs(typed_f):
        return
    change = held_f / typed_f - 1
    if held_f == 0:
        effect = "，使安全泄放量Ws为0"
    else:
        effect = ("，与输入相差超过10%，安全泄放量Ws因此偏" + ("小" if change < 0 else "大") +
                  percent(change))
    notes.add("factor-rounded", LIQUEFIED_CAPTIONS[8],
              "系数F输入" + quoted(typed) + "，按一位小数取为" + held_text + effect +
              "：请核对系数F，它只按一位小数计入。")


def review_fire_exposure(boxes, vessel, insulated, vars_, ws, a, dt):
    notes = Notes()
    horizontal = vessel in (HEMISPHERICAL, ELLIPTICAL)
    elliptical = vessel == ELLIPTICAL
    vertical = vessel == VERTICAL

    def box(number):
        return LIQUEFIED_CAPTIONS[number - 1], boxes[LIQUEFIED_BOXES[number - 1]]

    sizes = []
    if horizontal:
        sizes.append(box(3))
    sizes.append(box(4))
    if vertical:
        sizes.append(box(10))

    read = [box(1), box(2)]
    if horizontal:
        read.append(box(3))
    read.append(box(4))
    for number in (5, 6, 7, 8):
        read.append(box(number))
    if not insulated:
        read.append(box(9))
    if vertical:
        read.append(box(10))
    if insulated:
        read.append(box(11))
        read.append(box(12))
    not_wholly_numbers(read, notes)
    if not insulated:
        factor_rounded(boxes, vars_, notes)

    t = parse_number(boxes["temperature"])
    ranges = Ranges()
    ranges.check("liquefied-pressure", LIQUEFIED_CAPTIONS[0], parse_number(boxes["pressure"]))
    ranges.check("liquefied-temperature", LIQUEFIED_CAPTIONS[1], t)
    if horizontal:
        size_range("length", *box(3), ranges)
    size_range("outer-diameter", *box(4), ranges)
    if vertical:
        size_range("liquid-level", *box(10), ranges)
        h1 = parse_number(boxes["liquid-level"])
        length = parse_number(boxes["length"])
        if length > 0 and h1 > length:
            ranges.notes.append(Note(
                "liquid-level-above-length", LIQUEFIED_CAPTIONS[9],
                "容器最高液位h1=" + shown(h1) + "m高于容器总长L=" + shown(length) +
                "m，液位不能高于容器：请核对容器最高液位h1与容器总长L（单位均为m）。"))
    size_range("molar-mass", *box(5), ranges)
    ranges.check("exponent", LIQUEFIED_CAPTIONS[5], parse_number(boxes["adiabatic-exponent"]))
    ranges.check("compressibility", LIQUEFIED_CAPTIONS[6], parse_number(boxes["compressibility"]))
    molar_mass = parse_number(boxes["molar-mass"])
    per_mole = [("kJ/mol", 1000 / molar_mass if molar_mass > 0 else 0, 0)]
    q = parse_number(boxes["latent-heat"])
    if q > 0:
        ranges.check("latent-heat", LIQUEFIED_CAPTIONS[7], q, per_mole)
    if not insulated:
        held_f = parse_number(vars_["f"].text_form())
        if held_f != 0:
            ranges.check("factor", LIQUEFIED_CAPTIONS[8], held_f)
    else:
        size_range("insulation-thickness", *box(11), ranges)
        size_range("conductivity", *box(12), ranges)

    factors = list(sizes)
    if elliptical:
        factors.pop(0)
    if not insulated:
        factors.append(box(9))
    if insulated:
        factors.append(box(12))
    if parse_number(ws) == 0:
        for caption, text in factors:
            if parse_number(text) == 0:
                zero_box(caption, text, ws, notes)
    if elliptical and parse_number(boxes["length"]) == 0:
        notes.add("zero-input", LIQUEFIED_CAPTIONS[2],
                  ("容器总长L为空，按0计算" if is_blank(boxes["length"]) else "容器总长L为0") +
                  "，湿润面积Ar只计入了两个封头：请填写容器总长L。")
    hot = insulated and t >= INSULATION_TEMPERATURE
    if not notes.has("zero-input") and not notes.has("factor-rounded") and not hot:
        factors.append(box(8))
        zero_result(ws, a, dt, ranges, factors, notes)
    result_noted = (notes.has("zero-input") or notes.has("zero-result") or
                    notes.has("factor-rounded") or hot or insulated)

    negative = list(sizes)
    if insulated:
        negative.append(box(11))
    negative_sizes(negative, notes)

    throat = Ranges()
    throat_checks(dt, "安全喉径dt", ranges, result_noted, throat)
    ranges.move_to(notes)
    if hot:
        notes.add("insulated-temperature", LIQUEFIED_CAPTIONS[1],
                  "设计温度t=" + shown(t) + "℃不低于650℃，有完善绝热保温层时泄放量公式中的(650-t)"
                  "为零或负值：请核对设计温度t或保温条件。")
    throat.move_to(notes)
    return notes.notes


# --- the gas window ---------------------------------------------------------------------------

AIR, NITROGEN, OTHER_GAS, STEAM, LIQUEFIED = range(5)
MEDIUM_NONE = -1
MEDIUM_NAMES = {"air": AIR, "nitrogen": NITROGEN, "other": OTHER_GAS, "steam": STEAM,
                "liquefied": LIQUEFIED, "none": MEDIUM_NONE, "空气": AIR, "氮气": NITROGEN,
                "其他气体": OTHER_GAS, "饱和水蒸气": STEAM, "液化气体": LIQUEFIED}
# M, Z, k, ρ' of the gases the program knows; Z of air held as an Integer.
KNOWN_GASES = {AIR: (28.96, 1, 1.4, 1.293, True), NITROGEN: (28.013, 1.01, 1.4, 1.251, False)}

GAS_VARIABLES = ["c", "ke", "k", "z", "m", "po", "pd", "ρ1", "ρ", "Ar", "fs", "cj", "i"]

B_PRESSURE = Blame("设计压力P")
B_TEMPERATURE = Blame("设计温度t")
B_DIAMETER = Blame("进口管内径d")
B_VELOCITY = Blame("进口管流速v")
B_STEAM_DENSITY = Blame("饱和水蒸气密度ρ")
B_COMPRESSIBILITY = Blame("气体压缩系数Z")
B_MOLAR_MASS = Blame("气体摩尔质量M")
B_EXPONENT = Blame("气体绝热系数k")
B_STANDARD_DENSITY = Blame("气体标况下密度ρ'")

# The boxes in the window's order with a typical value each, for naming a box that reads as
# nothing when a calculation stops.
GAS_BOXES = [("设计压力P", "pressure", "1"), ("设计温度t", "temperature", "20"),
             ("进口管内径d", "pipe-diameter", "50"), ("进口管流速v", "velocity", "15"),
             ("饱和水蒸气密度ρ", "steam-density", "6.1"), ("气体压缩系数Z", "compressibility", "1"),
             ("气体摩尔质量M", "molar-mass", "29"), ("气体绝热系数k", "adiabatic-exponent", "1.4"),
             ("气体标况下密度ρ'", "standard-density", "1.293")]


def gas_temperature(boxes):
    return absolute_temperature(read_box(boxes["temperature"], B_TEMPERATURE))


def throat_diameter_text(area_text):
    return fixed3(throat_diameter(read_box(area_text, SEVERAL_INPUTS)).value)


def gas_branch(medium, boxes, v):
    known = KNOWN_GASES.get(medium)
    if known:
        M, Z, k, rho1, integer_z = known
        v["m"] = CalcValue.number(M)
        v["z"] = CalcValue.integer(Z) if integer_z else CalcValue.number(Z)
        v["k"] = CalcValue.number(k)
    else:
        v["m"] = CalcValue.text(boxes["molar-mass"])
        v["k"] = CalcValue.text(boxes["adiabatic-exponent"])
    k = numeric_of(v["k"], B_EXPONENT)
    v["fs"] = CalcValue.text(format_fixed(critical_ratio(k).value, 2))
    if known:
        v["ρ1"] = CalcValue.number(known[3])
    else:
        v["z"] = CalcValue.text(boxes["compressibility"])
        v["ρ1"] = CalcValue.text(
            fixed3(read_box(boxes["standard-density"], B_STANDARD_DENSITY).value))
    Pd = numeric_of(v["pd"], B_PRESSURE)
    rho = density_at_relief(numeric_of(v["ρ1"], B_STANDARD_DENSITY), Pd, gas_temperature(boxes))
    if not known:
        # The other gas's density is the real gas's: divided by its Z.
        rho = rho / reread(v["z"], B_COMPRESSIBILITY).blamed(Z_ZERO)
    v["ρ"] = CalcValue.text(fixed3(rho.value))
    v["c"] = CalcValue.text(fixed3(coefficient_c(k).value))
    ws = fixed3(pipe_relief_rate(read_box(boxes["pipe-diameter"], B_DIAMETER),
                                 reread(v["ρ"], B_PRESSURE),
                                 read_box(boxes["velocity"], B_VELOCITY)).value)
    W = Checked.read(parse_number(ws), SEVERAL_INPUTS)
    critical = parse_number(v["fs"].text_form()) >= parse_number(v["i"].text_form())
    if critical:
        A = critical_area(W, reread(v["ke"], B_EXPONENT), Pd, reread(v["m"], B_MOLAR_MASS),
                          reread(v["z"], B_COMPRESSIBILITY), gas_temperature(boxes),
                          reread(v["c"], B_EXPONENT), False)
    else:
        A = subcritical_area(W, numeric_of(v["ke"], B_EXPONENT), Pd,
                             numeric_of(v["m"], B_MOLAR_MASS),
                             numeric_of(v["z"], B_COMPRESSIBILITY), gas_temperature(boxes), k,
                             numeric_of(v["i"], B_PRESSURE))
    v["cj"] = CalcValue.number(A.value)
    a = fixed3(A.value)
    return ws, a, throat_diameter_text(a)


def steam_branch(boxes, v):
    density = boxes["steam-density"]
    v["ρ"] = CalcValue.text(density)
    ws = fixed3(pipe_relief_rate(read_box(boxes["pipe-diameter"], B_DIAMETER),
                                 read_box(density, B_STEAM_DENSITY),
                                 read_box(boxes["velocity"], B_VELOCITY)).value)
    W = Checked.read(parse_number(ws), SEVERAL_INPUTS)
    a = fixed3(steam_area(W, reread(v["ke"], B_PRESSURE), numeric_of(v["pd"], B_PRESSURE)).value)
    return ws, a, throat_diameter_text(a)


def calculate_gas_once(medium, boxes, v):
    sized = medium in (AIR, NITROGEN, OTHER_GAS, STEAM)
    P0 = Checked(OUTLET_PRESSURE)
    v["ke"] = CalcValue.number(0.65)
    v["po"] = CalcValue.number(P0.value)
    v["pd"] = CalcValue.text(fixed3(relief_pressure(read_box(boxes["pressure"], B_PRESSURE)).value))
    v["i"] = CalcValue.text(fixed3(pressure_ratio(P0, numeric_of(v["pd"], B_PRESSURE)).value))
    v["Xz"] = float(medium)
    if not sized:
        return None
    if medium == STEAM:
        return steam_branch(boxes, v)
    return gas_branch(medium, boxes, v)


def new_variables(names):
    return {name: CalcValue() for name in names}


def calculate_gas(medium, boxes, v):
    before = dict(v)
    try:
        return calculate_gas_once(medium, boxes, v)
    except CalcError as error:
        typed = [(caption, boxes[key], typical) for caption, key, typical in GAS_BOXES]

        def retry(replaced):
            retried = dict(boxes)
            for n in replaced:
                retried[GAS_BOXES[n][1]] = GAS_BOXES[n][2]
            try:
                calculate_gas_once(medium, retried, dict(before))
                return True
            except CalcError:
                return False
        rethrow_naming_box(error, typed, retry)


GAS_OPTIONS = {"medium", "pressure", "temperature", "pipe-diameter", "velocity", "steam-density",
               "compressibility", "molar-mass", "adiabatic-exponent", "standard-density"}
LIQUEFIED_OPTIONS = {"vessel", "insulation", "pressure", "temperature", "length",
                     "outer-diameter", "molar-mass", "adiabatic-exponent", "compressibility",
                     "latent-heat", "environment-factor", "liquid-level", "insulation-thickness",
                     "conductivity"}
# What the program's windows also take, and this peer does not handle.
NOT_HANDLED = {"substance", "relief-rate", "volume-flow", "discharge-coefficient",
               "outlet-pressure", "set-pressure", "project", "equipment", "tag", "designer",
               "checker", "approver", "date"}
NOT_HANDLED_GAS = NOT_HANDLED
NOT_HANDLED_LIQUEFIED = NOT_HANDLED - {"volume-flow"}


def reject_unknown(options, allowed):
    refused = sorted(name for name in options if name != "report" and name not in allowed)
    if refused:
        raise UsageError(say("unknown option --", "未知的选项 --") + refused[0])


def reject_not_handled(options):
    for name in sorted(options):
        if name in NOT_HANDLED or name == "report":
            raise UsageError("batch_peer.py does not handle --" + name)


class Outcome:
    def __init__(self, ws, a, dt, variables, valve, count, notes):
        self.ws = ws
        self.a = a
        self.dt = dt
        self.variables = variables
        self.valve = valve
        self.count = count
        self.notes = notes


def run_gas_case(options):
    reject_unknown(options, GAS_OPTIONS | NOT_HANDLED_GAS)
    if "medium" not in options:
        raise UsageError("gas needs --medium")
    reject_not_handled(options)
    medium = MEDIUM_NAMES.get(options["medium"])
    if medium is None:
        raise UsageError("--medium 的值“" + options["medium"] +
                         "”无效：应为 air、nitrogen、other、steam、liquefied 或 none"
                         "（或 空气、氮气、其他气体、饱和水蒸气、液化气体）。")
    boxes = {key: normalize_typed_text(options.get(key, "")) for _, key, _ in GAS_BOXES}
    v = new_variables(GAS_VARIABLES)
    results = calculate_gas(medium, boxes, v)
    ws, a, dt = results if results else ("", "", "")
    notes = review_gas(medium, boxes, v, ws, a, dt) if results else []
    variables = [(name, v[name]) for name in GAS_VARIABLES]
    variables.append(("Xz", CalcValue.number(v["Xz"])))
    valve, count = valve_for_text(dt)
    return Outcome(ws, a, dt, variables, valve, count, notes)


# --- the liquefied-gas window -----------------------------------------------------------------

HEMISPHERICAL, ELLIPTICAL, VERTICAL, SPHERICAL = range(4)
VESSELS = {"hemispherical": HEMISPHERICAL, "elliptical": ELLIPTICAL, "vertical": VERTICAL,
           "spherical": SPHERICAL}


def sizes_named(names):
    return Blame(names), Blame(names, "使受热面积Ar为负数")


# The wetted area Ar in m² from L, D0 and h1 in m (π as 3.14, π/2 as 1.57), and the sizes a
# failure names.
WETTED_AREAS = {
    HEMISPHERICAL: (sizes_named("容器总长L与外直径D0"), lambda L, D0, h1: 3.14 * D0 * L),
    ELLIPTICAL: (sizes_named("容器总长L与外直径D0"), lambda L, D0, h1: 3.14 * D0 * (L + 0.3 * D0)),
    VERTICAL: (sizes_named("容器外直径D0与最高液位h1"), lambda L, D0, h1: 3.14 * D0 * h1),
    SPHERICAL: (sizes_named("容器外直径D0"), lambda L, D0, h1: 1.57 * D0 * D0),
}
LIQUEFIED_BLAMES = {key: Blame(caption) for key, caption in zip(LIQUEFIED_BOXES, LIQUEFIED_CAPTIONS)}
LIQUEFIED_TYPICAL = ["1.6", "50", "10", "2", "44", "1.13", "0.9", "300", "1", "3", "50", "0.2"]
LIQUEFIED_VARIABLES = ["p", "t", "l", "d", "m", "k", "z", "q", "f", "h1", "δ", "λ", "ke", "po",
                       "c", "pd", "i", "fs", "Ar", "ws", "a", "dt"]


def calculate_fire_exposure_once(boxes, vessel, insulated, v):
    def read(key):
        return read_box(boxes[key], LIQUEFIED_BLAMES[key])

    def hold(name, value):
        v[name] = CalcValue.number(value.value)
        return value
    P = hold("p", read("pressure"))
    t = hold("t", read("temperature"))
    L = hold("l", read("length"))
    D0 = hold("d", read("outer-diameter"))
    M = hold("m", read("molar-mass"))
    k = hold("k", read("adiabatic-exponent"))
    Z = hold("z", read("compressibility"))
    q = hold("q", read("latent-heat"))
    v["f"] = CalcValue.text(format_fixed(read("environment-factor").value, 1))
    h1 = hold("h1", read("liquid-level"))
    delta = hold("δ", read("insulation-thickness"))
    lam = hold("λ", read("conductivity"))
    v["ke"] = CalcValue.number(0.65)
    v["po"] = CalcValue.number(OUTLET_PRESSURE)
    pressure_blame = LIQUEFIED_BLAMES["pressure"]

    v["c"] = CalcValue.text(fixed3(coefficient_c(k).value))
    v["pd"] = CalcValue.text(fixed3(relief_pressure(P).value))
    Pd = numeric_of(v["pd"], pressure_blame)
    v["i"] = CalcValue.text(fixed3(pressure_ratio(numeric_of(v["po"], pressure_blame), Pd).value))
    v["fs"] = CalcValue.text(format_fixed(critical_ratio(k).value, 2))

    (sizes, negative_area), wetted_area = WETTED_AREAS[vessel]
    Ar = hold("Ar", wetted_area(Checked.read(L.value, sizes), Checked.read(D0.value, sizes),
                                Checked.read(h1.value, sizes))).blamed(negative_area)
    if not insulated:
        Ws = uninsulated_relief_rate(numeric_of(v["f"], LIQUEFIED_BLAMES["environment-factor"]),
                                     Ar, q)
    else:
        Ws = insulated_relief_rate(t, lam, Ar, delta, q)
    v["ws"] = CalcValue.number(Ws.value)

    critical = parse_number(v["fs"].text_form()) >= parse_number(v["i"].text_form())
    K = numeric_of(v["ke"], SEVERAL_INPUTS)
    T = absolute_temperature(t)
    if critical:
        A = critical_area(reread(v["ws"], SEVERAL_INPUTS), K, Pd, M, Z, T,
                          numeric_of(v["c"], LIQUEFIED_BLAMES["adiabatic-exponent"]), True)
    else:
        A = subcritical_area(Ws, K, Pd, M, Z, T, k, numeric_of(v["i"], pressure_blame))
    v["a"] = CalcValue.text(fixed3(A.value))
    v["dt"] = CalcValue.text(fixed3(throat_diameter(numeric_of(v["a"], SEVERAL_INPUTS)).value))
    return fixed3(Ws.value), v["a"].text_form(), v["dt"].text_form()


def calculate_fire_exposure(boxes, vessel, insulated, v):
    before = dict(v)
    try:
        return calculate_fire_exposure_once(boxes, vessel, insulated, v)
    except CalcError as error:
        typed = [(caption, boxes[key], typical)
                 for caption, key, typical in zip(LIQUEFIED_CAPTIONS, LIQUEFIED_BOXES,
                                                  LIQUEFIED_TYPICAL)]

        def retry(replaced):
            retried = dict(boxes)
            for n in replaced:
                retried[LIQUEFIED_BOXES[n]] = LIQUEFIED_TYPICAL[n]
            try:
                calculate_fire_exposure_once(retried, vessel, insulated, dict(before))
                return True
            except CalcError:
                return False
        rethrow_naming_box(error, typed, retry)


def run_liquefied_case(options):
    reject_unknown(options, LIQUEFIED_OPTIONS | NOT_HANDLED_LIQUEFIED)
    if "vessel" not in options:
        raise UsageError("liquefied needs --vessel")
    if "insulation" not in options:
        raise UsageError("liquefied needs --insulation")
    vessel = VESSELS.get(options["vessel"])
    if vessel is None:
        raise UsageError("--vessel 的值“" + options["vessel"] +
                         "”无效：应为 hemispherical、elliptical、vertical 或 spherical。")
    insulation = options["insulation"]
    if insulation not in ("none", "adequate"):
        raise UsageError("--insulation 的值“" + insulation + "”无效：应为 none 或 adequate。")
    reject_not_handled(options)
    insulated = insulation == "adequate"
    boxes = {key: options.get(key, "") for key in LIQUEFIED_BOXES}
    # Choosing adequate insulation empties the F box, as in the window.
    if insulated:
        boxes["environment-factor"] = ""
    boxes = {key: normalize_typed_text(text) for key, text in boxes.items()}
    v = new_variables(LIQUEFIED_VARIABLES)
    ws, a, dt = calculate_fire_exposure(boxes, vessel, insulated, v)
    notes = review_fire_exposure(boxes, vessel, insulated, v, ws, a, dt)
    notes += liquefied_box_notes(boxes, vessel)
    variables = [(name, v[name]) for name in LIQUEFIED_VARIABLES]
    valve, count = valve_for_text(v["dt"].text_form())
    return Outcome(ws, a, dt, variables, valve, count, notes)


# --- the batch --------------------------------------------------------------------------------

ESCAPES = {'"': '\\"', "\\": "\\\\", "\n": "\\n", "\t": "\\t", "\r": "\\r"}
NEEDS_ESCAPE = re.compile('[\x00-\x1f"\\\\\ud800-\udfff]')


def escape(match):
    ch = match.group()
    if ch in ESCAPES:
        return ESCAPES[ch]
    if "\ud800" <= ch <= "\udfff":
        return "\ufffd"
    return "\\u%04x" % ord(ch)


def json_string(text):
    return '"' + NEEDS_ESCAPE.sub(escape, text) + '"'


def error_json(line, message):
    return '{"line":%d,"error":%s}' % (line, json_string(message))


def outcome_json(line, outcome):
    parts = ['{"line":%d' % line, ',"Ws":', json_string(outcome.ws), ',"A":',
             json_string(outcome.a), ',"dt":', json_string(outcome.dt), ',"variables":{']
    parts.append(",".join(
        '"%s":%s' % (name, "null" if value.is_empty() else json_string(value.text_form()))
        for name, value in outcome.variables))
    parts.append('},"valve":{')
    fields = []
    if outcome.valve is None:
        fields.append('"outOfRange":true')
    if outcome.count is not None:
        count, (do, dn) = outcome.count
        fields.append('"count":%d,"do":%d,"DN":%d' % (count, do, dn))
    elif outcome.valve is not None:
        fields.append('"do":%d,"DN":%d' % outcome.valve)
    parts.append(",".join(fields))
    parts.append('},"notes":[')
    parts.append(",".join('{"code":%s,"input":%s,"text":%s}' % (
        json_string(note.code), json_string(note.input), json_string(note.text))
        for note in outcome.notes))
    parts.append("]}")
    return "".join(parts)


class IntegerText(str):
    pass


class FloatText(str):
    pass


class Pairs(list):
    pass


class NotJson(ValueError):
    """NaN, Infinity and a surrogate escape without its pair, which Python's parser takes and
    JSON does not; at where a strict parser stops."""

    def __init__(self, position):
        super().__init__(position)
        self.position = position


def no_constant(name):
    raise NotJson(name)


# An escape (after an even number of backslashes) of a high surrogate not followed by a low
# one, or of a low surrogate without a high one before it.
LONE_SURROGATE = re.compile(r"(?<!\\)(?:\\\\)*(?:"
                            r"(\\u[dD][89abAB][0-9a-fA-F]{2})(?!\\u[dD][c-fC-F])|"
                            r"(?<!\\u[dD][89abAB][0-9a-fA-F]{2})\\u[dD][c-fC-F][0-9a-fA-F]{2})")


def number_text(value):
    """A JSON number as the text a box would hold: an integer as its digits, anything else as
    the shortest text that reads back to the double."""
    if isinstance(value, IntegerText):
        number = int(value)
        if -2 ** 63 <= number < 2 ** 64:
            return str(number)
    number = float(value)
    if not math.isfinite(number):
        return None
    return shortest_text(number)


def utf8_problem(raw):
    try:
        return raw.decode("utf-8"), None
    except UnicodeDecodeError as error:
        byte = str(error.start + 1)
        return None, say("the line is not UTF-8 text: byte " + byte +
                         " is not part of a UTF-8 character",
                         "这一行不是UTF-8文本：第" + byte + "个字节不属于任何UTF-8字符")


def syntax_error(text, position):
    byte = str(len(text[:position].encode("utf-8")) + 1)
    return say("not a JSON object: the text breaks the JSON syntax at byte " + byte,
               "不是JSON对象：第" + byte + "个字节处不符合JSON的写法")


def read_case(raw):
    """The window and the options of a line; UsageError saying why it holds no case."""
    if b"\0" in raw:
        raise UsageError(say("the line holds a NUL byte", "这一行含有NUL字节"))
    text, problem = utf8_problem(raw)
    if problem:
        raise UsageError(problem)
    if text.startswith("\ufeff"):
        text = text[1:]
    try:
        case = json.loads(text, object_pairs_hook=Pairs, parse_int=IntegerText,
                          parse_float=FloatText, parse_constant=no_constant)
    except json.JSONDecodeError as error:
        raise UsageError(syntax_error(text, error.pos))
    except NotJson as error:
        raise UsageError(syntax_error(text, text.find(error.position.lstrip("-"))))
    if "\\u" in text:
        lone = LONE_SURROGATE.search(text)
        if lone:
            end = lone.end()
            if lone.group(1) is None:  # a low surrogate: refused at its last digit
                end -= 1
            elif text.startswith("\\u", end):  # another escape follows: refused at its end
                end += 5
            raise UsageError(syntax_error(text, end))
    if not isinstance(case, Pairs):
        raise UsageError(say("a case must be a JSON object", "一个算例必须是JSON对象"))
    window = None
    options = {}
    for key, value in case:
        if key in options or (key == "window" and window is not None):
            raise UsageError(say('"' + key + '" given twice', "“" + key + "”给了两次"))
        if isinstance(value, (IntegerText, FloatText)):
            written = value
            value = number_text(written)
            if value is None:  # beyond the double range: the parser stops at its last digit
                raise UsageError(syntax_error(text, text.find(written) + len(written) - 1))
        elif not isinstance(value, str):
            raise UsageError(say('"' + key + '" must be a text or a number',
                                 "“" + key + "”的值必须是文本或数字"))
        if key == "window":
            window = value
        elif key == "json":
            raise UsageError(say('"json" is not an option of a case', "“json”不是算例的选项"))
        else:
            options[key] = value
    if window is None:
        raise UsageError(say('a case needs "window": "gas" or "liquefied"',
                             '算例需要 "window": "gas" 或 "liquefied"'))
    return window, options


def answer(number, raw):
    """The answer line of a line, and whether it counts as computed."""
    try:
        window, options = read_case(raw)
        if window == "gas":
            outcome = run_gas_case(options)
        elif window == "liquefied":
            outcome = run_liquefied_case(options)
        else:
            raise UsageError(say('"window" must be "gas" or "liquefied", not "' + window + '"',
                                 '"window" 应为 "gas" 或 "liquefied"，而不是 "' + window + '"'))
        return outcome_json(number, outcome), True
    except (UsageError, CalcError) as error:
        return error_json(number, str(error)), False


def run_batch(source, out):
    status = 0
    pending = []
    for number, raw in enumerate(source, start=1):
        if raw.endswith(b"\n"):
            raw = raw[:-1]
        if not raw.strip(b" \t\r"):
            continue
        if len(raw) > LINE_LIMIT:
            text = error_json(number, say("the line is longer than %d bytes" % LINE_LIMIT,
                                          "这一行超过%d个字节" % LINE_LIMIT))
            computed = False
        else:
            text, computed = answer(number, raw)
        if not computed:
            status = 1
        pending.append(text)
        if len(pending) >= 256:
            out.write(("\n".join(pending) + "\n").encode("utf-8"))
            pending.clear()
    if pending:
        out.write(("\n".join(pending) + "\n").encode("utf-8"))
    return status


def main():
    if len(sys.argv) > 2:
        sys.stderr.write("usage: batch_peer.py [CASES.jsonl|-]\n")
        return 2
    out = sys.stdout.buffer
    if len(sys.argv) == 1 or sys.argv[1] == "-":
        status = run_batch(sys.stdin.buffer, out)
    else:
        with open(sys.argv[1], "rb") as source:
            status = run_batch(source, out)
    out.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
