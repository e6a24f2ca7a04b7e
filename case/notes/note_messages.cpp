#include "case/notes/note_messages.h"

#include <array>
#include <functional>
#include <iterator>
#include <map>

#include "calc/properties/media_library.h"
#include "case/kinds/gas_inputs.h"
#include "case/kinds/liquefied_inputs.h"
#include "case/kinds/liquid_inputs.h"
#include "case/kinds/shared_inputs.h"

namespace valdoria {

namespace {

// A value outside its plausible range: the value read, the bound and its reason, the value in
// the right unit for each slip that explains it.
constexpr std::string_view kRangeSentence =
    "{input:caption}={read}{unit}{bound:row}（{reason:row}）{parts}：请核对{input:caption}"
    "{unitCheck:row}。";
// A typed value far from the picked medium's.
constexpr std::string_view kSubstanceSentence =
    "{input:caption}输入为{typed}{unit}，与{substance:substance}{where:row}的{symbol}={expected}"
    "{unit}相差超过{tolerance}%：请核对{input:caption}或所选介质。";

constexpr NoteMessage kChinese[] = {
    // A box read as less than its text.
    {"not-a-number",
     "{input:caption}中输入的“{typed}”不全是数字，只读到了{read}"
     "：请只输入一个数（半角数字，小数点用"
     "“.”，不带逗号和单位）。"},
    // A blank or zero box that makes a result zero.
    {"zero-input", "{form:row}"},
    {"zero-input.form.factor",
     "{input:caption}{said:row}，使安全泄放量Ws为{ws}，最小排放面积A与喉径dt也随之为0：请填写"
     "{input:caption}。"},
    {"zero-input.form.heads",
     "{input:caption}{said:row}，湿润面积Ar只计入了两个封头：请填写{input:caption}。"},
    {"zero-input.said.blank", "为空，按0计算"},
    {"zero-input.said.typed", "读作0（输入“{typed}”）"},
    {"zero-input.said.zero", "为0"},
    {"zero-result",
     "{result:row}为{shown}，结果按三位小数显示为0，不能据此选用安全阀：{advice:row}。"},
    {"zero-result.result.reliefRate", "安全泄放量Ws"},
    {"zero-result.result.dischargeArea", "最小排放面积A"},
    {"zero-result.result.throatDiameter", "喉径dt"},
    {"zero-result.advice.factors", "请检查{factors:captions}是否过小或单位是否有误"},
    {"zero-result.advice.culprit",
     "很可能是{input:caption}的值或单位有误（见其提示），请核对{input:caption}"},
    {"negative-size",
     "{input:caption}输入为负数{read}，其负号在平方或乘积中被掩盖，结果看似正常：请检查"
     "{input:caption}。"},
    // Ranges.
    {"pressure-range", kRangeSentence},
    {"temperature-range", kRangeSentence},
    {"pipe-diameter-range", kRangeSentence},
    {"velocity-range", kRangeSentence},
    {"compressibility-range", kRangeSentence},
    {"molar-mass-range", kRangeSentence},
    {"exponent-range", kRangeSentence},
    {"standard-density-range", kRangeSentence},
    {"length-range", kRangeSentence},
    {"vessel-diameter-range", kRangeSentence},
    {"latent-heat-range", kRangeSentence},
    {"factor-range", kRangeSentence},
    {"liquid-level-range", kRangeSentence},
    {"insulation-thickness-range", kRangeSentence},
    {"conductivity-range", kRangeSentence},
    {"throat-range", kRangeSentence},
    {"liquid-density-range", kRangeSentence},
    {"viscosity-range", kRangeSentence},
    {"reason.gas-pressure-low", "GB150不适用于设计压力低于0.1MPa的容器"},
    {"reason.gas-pressure-high", "GB150只适用于设计压力不大于35MPa的容器"},
    {"reason.gas-temperature-low", "低于-200℃已超出本方法的适用范围"},
    {"reason.gas-temperature-high", "GB150所列材料的许用应力最高只到800℃"},
    {"reason.pipe-diameter-low", "向容器进气的管道最小约为DN10"},
    {"reason.pipe-diameter-high", "向容器进气的管道没有大于DN1500的"},
    {"reason.velocity-low", "管道中的气体流速不低于约0.5m/s"},
    {"reason.velocity-high", "管道中的气体流速一般为5～60m/s，不超过100m/s"},
    {"reason.compressibility-low",
     "气体的压缩系数只在临界点附近才低到0.23～0.29，如水0.23、氨0.24"},
    {"reason.compressibility-high",
     "35MPa以内气体的压缩系数不超过约1.2，氢气在35MPa、常温下约为1.2"},
    {"reason.molar-mass-low", "最轻的气体氢气M=2.016kg/kmol"},
    {"reason.molar-mass-high", "常见气体中最重的六氟化铀M=352kg/kmol"},
    {"reason.exponent-low", "气体绝热系数总大于1"},
    {"reason.exponent-high", "单原子气体的1.67是上限，双原子气体约1.40"},
    {"reason.standard-density-low", "最轻的氢气标况下密度为0.0899kg/m³"},
    {"reason.standard-density-high", "常见气体中最重的六氟化铀标况下密度约15.7kg/m³"},
    {"reason.liquefied-pressure-low", "GB150不适用于设计压力低于0.1MPa的容器"},
    {"reason.liquefied-pressure-high",
     "液化气体在其临界压力以上不再是液体，常见液化气体中临界压力最高的氨为11.3MPa"},
    {"reason.liquefied-temperature-low", "低于-200℃已超出本方法的适用范围"},
    {"reason.liquefied-temperature-high",
     "液化气体在其临界温度以上不再是液体，常见液化气体中临界温度最高的二氧化硫为157.5℃"},
    {"reason.length-low", "最小的液化气体容器（钢瓶）总长也有约0.3m"},
    {"reason.length-high", "卧式储罐的总长不超过约60m"},
    {"reason.outer-diameter-low", "最小的液化气体钢瓶外直径约0.2m"},
    {"reason.outer-diameter-high", "最大的球罐外直径约25m"},
    {"reason.latent-heat-low",
     "液化气体的汽化潜热约为100～1400kJ/kg，如氯288、丙烷426、氨1370，只在临界点附近才低于50kJ/kg"},
    {"reason.latent-heat-high", "液化气体中汽化潜热最大的氨为1370kJ/kg"},
    {"reason.factor-low", "系数F按一位小数计入，小于0.1即为0"},
    {"reason.factor-high", "系数F不大于1，无任何保护的容器为1.0"},
    {"reason.liquid-level-low", "立式容器的最高液位不低于约0.1m"},
    {"reason.liquid-level-high", "立式容器的高度不超过约60m"},
    {"reason.insulation-thickness-low", "薄于10mm的保温层不能算作完善的绝热保温层"},
    {"reason.insulation-thickness-high",
     "容器的保温层不超过约1000mm，低温储罐的珠光砂夹层也是如此"},
    {"reason.conductivity-low",
     "导热系数最低的隔热材料聚氨酯泡沫约为0.02W/(m·K)，即0.072kJ/(m·h·℃)"},
    {"reason.conductivity-high", "1.5kJ/(m·h·℃)即0.42W/(m·K)，已不是隔热材料"},
    {"reason.liquid-pressure-low", "GB150不适用于设计压力低于0.1MPa的容器"},
    {"reason.liquid-pressure-high", "GB150只适用于设计压力不大于35MPa的容器"},
    {"reason.liquid-temperature-low", "低于-200℃已超出本方法的适用范围"},
    {"reason.liquid-temperature-high", "泄放温度高于400℃的液体已不常见，请核对单位"},
    {"reason.liquid-density-low", "液化天然气等最轻的常见液体密度约420kg/m³"},
    {"reason.liquid-density-high", "除汞以外，常见液体中最重的溴约3100kg/m³"},
    {"reason.liquid-viscosity-low", "常见液体中黏度较低的液化烃约0.1mPa·s"},
    {"reason.liquid-viscosity-high", "重质渣油、沥青等也很少超过100000mPa·s"},
    {"reason.throat-diameter-low",
     "喉径小于1mm的全启式安全阀并不存在，这样小的泄放量多半是某个参数的单位有误"},
    {"bound.below", "低于{low}{unit}"},
    {"bound.not-above", "不大于{low}{unit}"},
    {"bound.above", "高于{high}{unit}"},
    {"unitCheck.unit", "及其单位（{unit}）"},
    {"unitCheck.none", ""},
    {"unit-slip", "，若输入的是{typedIn:name}，应为{right}{unit}"},
    {"name.bar", "bar"},
    {"name.kPa", "kPa"},
    {"name.K", "K"},
    {"name.degF", "℉"},
    {"name.m", "m"},
    {"name.cm", "cm"},
    {"name.mm", "mm"},
    {"name.inch", "英寸"},
    {"name.m/min", "m/min"},
    {"name.km/h", "km/h"},
    {"name.kg/mol", "kg/mol"},
    {"name.g/cm3", "g/cm³"},
    {"name.Pa·s", "Pa·s"},
    {"name.J/kg", "J/kg"},
    {"name.kJ/mol", "kJ/mol"},
    {"name.percent", "百分数"},
    {"name.W/(m·K)", "W/(m·K)"},
    {"name.kcal/(m·h·℃)", "kcal/(m·h·℃)"},
    // The valve sizes.
    {"valve-out-of-range",
     "{result:caption}={shown}mm超过最大的标准喉径{largest}mm，没有可选用的标准安全阀："
     "{advice:row}"},
    {"valve-out-of-range.advice.several", "请考虑设置多个安全阀或核对输入的参数。"},
    {"valve-out-of-range.advice.culprit",
     "很可能是{input:caption}的值或单位有误（见其提示），请先核对{input:caption}。"},
    // Liquid relief: water hotter than its boiling point at the outlet.
    {"liquid-may-flash",
     "水在泄放温度t={t}℃下的饱和压力为{saturation}MPa，高于安全阀出口的绝对压力{outlet}MPa"
     "（背压Pb+0.1MPa）：可能闪蒸，应按两相流计算。"},
    // Saturated steam.
    {"steam-density",
     "饱和水蒸气密度ρ={density}kg/m³与泄放压力Pd={pd}MPa下的饱和蒸汽密度ρ″={atPd}kg/m³"
     "（IAPWS-IF97）相差{deviation}，安全泄放量Ws与最小排放面积A随之偏{way:row}{deviation}："
     "{looks:row}，请按泄放压力Pd查水蒸气表核对饱和水蒸气密度ρ。"},
    {"way.low", "小"},
    {"way.high", "大"},
    {"steam-density.looks.specific-volume",
     "它与比容v″={specificVolume}m³/kg相符，看来输入的是比容（m³/kg）而不是密度，密度应为{atPd}"
     "kg/m³"},
    {"steam-density.looks.design-pressure",
     "它与设计压力P={p}MPa下的ρ″={atP}kg/m³相符，看来是按设计压力P而不是泄放压力Pd查的水蒸气表"},
    {"steam-density.looks.gauge",
     "它与{gauge}MPa下的ρ″={atGauge}kg/m³相符，看来是按表压查的水蒸气表，而Pd=1.1P+0.1已是绝对"
     "压力"},
    {"steam-density.looks.superheated",
     "它低于该压力下的饱和蒸汽密度{readAt:row}，像是过热蒸汽的密度，而本窗口只按饱和水蒸气计算，"
     "过热蒸汽不能按此选用安全阀"},
    {"steam-density.looks.wet",
     "它高于该压力下的饱和蒸汽密度{readAt:row}，像是按更高的压力查的表或湿蒸汽的密度"},
    {"steam-density.readAt.found", "（饱和蒸汽在约{readAtPressure}MPa下才有此密度）"},
    {"steam-density.readAt.none", ""},
    {"steam-subcritical",
     "泄放压力Pd={pd}MPa低于{limit}MPa，蒸汽流经安全阀已不是临界流动，而所用公式A=Ws/(5.25KPd)"
     "只适用于临界流动：请按亚临界流动另行核算最小排放面积A。"},
    // The other gas.
    {"ideal-gas-density",
     "气体压缩系数Z={z}低于0.95，而泄放状态下的气体密度ρ是由标况下密度按理想气体换算的，未计入Z，"
     "安全泄放量Ws与最小排放面积A都偏低约{shortfall}（按实际密度ρ/Z计，A约为{area}mm²）：请核对"
     "泄放状态下气体的实际密度。"},
    {"standard-density",
     "气体标况下密度ρ'={standard}kg/m³与由摩尔质量换算的M/22.414={expected}kg/m³相差超过10%："
     "请核对气体标况下密度ρ'与气体摩尔质量M。"},
    // The liquefied-gas window.
    {"factor-rounded",
     "系数F输入“{typed}”，按一位小数取为{held}{effect:row}：请核对系数F，它只按一位小数计入。"},
    {"factor-rounded.effect.zero", "，使安全泄放量Ws为0"},
    {"factor-rounded.effect.changed", "，与输入相差超过10%，安全泄放量Ws因此偏{way:row}{change}"},
    {"liquid-level-above-length",
     "容器最高液位h1={level}m高于容器总长L={length}m，液位不能高于容器：请核对容器最高液位h1与容器"
     "总长L（单位均为m）。"},
    {"insulated-temperature",
     "设计温度t={t}℃不低于650℃，有完善绝热保温层时泄放量公式中的(650-t)为零或负值：请核对设计温度"
     "t或保温条件。"},
    // A statement made from other inputs than the last calculation.
    {"changed-after-calculation", "{form:row}"},
    {"changed-after-calculation.form.summary",
     "形成计算书时有{count}项与上次计算时不同（{changed:captions}"
     "），修改后未重新计算：请先按“计算”，"
     "再形成计算书。"},
    {"changed-after-calculation.form.typed",
     "形成计算书时{input:caption}为“{now}”，而上次计算时为“{then}"
     "”，修改后未重新计算：请先按“计算”，"
     "再形成计算书。"},
    {"changed-after-calculation.form.choice",
     "形成计算书时{input:caption}为“{now:name}”，而上次计算时为“{then:name}”，修改后未重新计算：请"
     "先按“计算”，再形成计算书。"},
    {"not-calculated",
     "形成计算书前尚未按“计算”，计算书中的数值为空：请先按“计算”，再形成计算书。"},
    {"name.medium-air", "空气"},
    {"name.medium-nitrogen", "氮气"},
    {"name.medium-other", "其他气体"},
    {"name.medium-steam", "饱和水蒸气"},
    {"name.medium-liquefied", "液化气体"},
    {"name.medium-none", ""},
    {"name.vessel-hemispherical", "半球形封头卧式容器"},
    {"name.vessel-elliptical", "椭圆形封头卧式容器"},
    {"name.vessel-vertical", "立式容器"},
    {"name.vessel-spherical", "球形容器"},
    {"name.insulation-none", "无完善绝热保温层"},
    {"name.insulation-adequate", "有完善绝热保温层"},
    {"name.source-calculated", "按计算"},
    {"name.source-mass", "已知质量流量"},
    {"name.source-volume", "已知体积流量"},
    // The stated relief conditions.
    {"discharge-coefficient-range",
     "额定泄放系数K={k}不在全启式安全阀的0.60～0.90之内（低于0.60是微启式安全阀的数值；额定泄放系数"
     "取实测泄放系数的0.9倍，不会超过0.90）：请按安全阀制造厂的认证数据核对K及阀门型式。"},
    {"outlet-pressure-gauge",
     "排放侧压力P0={p0}MPa低于大气压力0.1MPa，而P0是绝对压力：若输入的是表压，请加上0.1MPa。"},
    {"set-pressure-above-design",
     "整定压力ps={ps}MPa高于设计压力P={p}MPa，GB150不允许安全阀的整定压力超过容器的设计压力：请核对"
     "整定压力ps与设计压力P。"},
    {"set-pressure-absolute",
     "整定压力ps={ps}MPa恰为设计压力P={p}MPa加0.1MPa，而ps与P一样是表压：若输入的是绝压，请减去0."
     "1MPa"
     "（按绝压输入使泄放压力Pd偏高，最小排放面积A偏小）。"},
    {"set-pressure-relief",
     "整定压力ps={ps}MPa恰为按设计压力P={p}MPa算得的泄放压力1.1P+0.1={pd}"
     "MPa：ps应填安全阀的整定压力"
     "（表压，不超过P），泄放压力Pd由程序按1.1ps+0.1计算（按Pd输入使A偏小）：请核对整定压力ps。"},
    {"outlet-pressure-basis",
     "排放侧压力P0={p0}MPa按绝压计，已达泄放压力Pd={pd}MPa的一半以上，此时P0的基准对结果影响很大："
     "{other:row}：请在“P0的基准”中确认P0是绝压还是表压。"},
    {"outlet-pressure-basis.other.area",
     "若{p0}MPa是表压（绝压{gauge}MPa），最小排放面积A={area}mm²，相差{change}"},
    {"outlet-pressure-basis.other.no-flow",
     "若{p0}MPa是表压（绝压{gauge}MPa），P0不低于Pd，安全阀不能排放"},
    {"relief-rate-small-throat",
     "按已知泄放量Ws={ws}kg/"
     "h算得喉径dt={dt}mm，小于最小的标准喉径{smallest}mm，只能选用最小的安全阀："
     "请核对已知泄放量及其单位（kg/h、t/h或kg/s，体积流量Nm³/h、Nm³/min或m³/h）。"},
    {"relief-rate-fire",
     "已知安全泄放量Ws={ws}kg/h是同一容器按火灾工况算得的{fire}kg/h的{ratio}倍{advice:row}"},
    {"relief-rate-fire.advice.above",
     "：请核对已知泄放量及其单位（kg/h、t/h或kg/s），或确认确有大于火灾工况的泄放工况。"},
    {"relief-rate-fire.advice.below",
     "，小于火灾工况的泄放量，安全阀可能偏小：请核对已知泄放量及其单位（kg/h、t/h或kg/s）。"},
    {"liquefied-molar-mass-low",
     "气体摩尔质量M={m}kg/kmol低于{lightest}kg/kmol，而常见液化气体中最轻的甲烷M=16.04kg/"
     "kmol（液氢、"
     "液氦等深冷液体不按本方法计算）：请核对气体摩尔质量M及其单位（kg/kmol）。"},
    {"vessel-slender",
     "容器总长L={l}m是外直径D0={d0}m的{ratio}倍，卧式容器的长径比不超过约{limit}"
     "：请核对容器外直径D0"
     "与容器总长L（单位均为m，是否差了一位小数）。"},
    {"vessel-shorter-than-diameter",
     "容器总长L={l}m小于外直径D0={d0}m，而卧式容器的总长（含封头）不小于其直径：请核对容器外直径D0"
     "与容器总长L（单位均为m，是否差了一位小数）。"},
    {"relief-rate-pipe",
     "{stated:row}是进口管（d={d}mm，v={v}m/s，ρ={density}kg/m³）按2.83×10^-3ρvd²通过的{pipe}kg/h"
     "的{ratio}倍{advice:row}"},
    {"relief-rate-pipe.stated.mass", "已知安全泄放量Ws={ws}kg/h"},
    {"relief-rate-pipe.stated.volume", "由已知体积流量换算的安全泄放量Ws={ws}kg/h"},
    {"relief-rate-pipe.advice.above",
     "，进口管在该流速下输送不了这么大的流量：请核对已知泄放量及其单位（kg/h）与进口管数据。"},
    {"relief-rate-pipe.advice.below",
     "，而进口管可能送来更多气体：请确认已知泄放量是容器可能的最大进气量。"},
    // A picked medium.
    {"substance-supercritical", "{form:row}"},
    {"substance-supercritical.form.temperature",
     "设计温度t={t}℃不低于{substance:substance}的临界温度{tc}"
     "℃，该介质在容器内不能以液体存在，本方法"
     "（液化气体的汽化潜热）不适用：请核对设计温度t或所选介质。"},
    {"substance-supercritical.form.pressure",
     "泄放压力Pd={pd}MPa不低于{substance:substance}的临界压力{pc}MPa，泄放时没有汽化潜热，本方法不"
     "适用：请核对设计压力P或所选介质。"},
    {"substance-vapour-pressure",
     "设计压力P={p}MPa低于{substance:substance}在设计温度{t}℃下的饱和蒸气压{gauge}MPa（绝压"
     "{absolute}MPa），容器在该温度下容纳不了这种液化气体：请核对设计压力P、设计温度t或所选介质。"},
    {"substance-liquid-at-relief",
     "泄放压力Pd={pd}MPa高于{substance:substance}在设计温度{t}℃下的饱和蒸气压{saturation}"
     "MPa（绝压），"
     "泄放状态下该介质为液体，气体泄放的公式不适用：请核对所选介质，液化气体请按液化气体计算。"},
    {"substance-molar-mass", kSubstanceSentence},
    {"substance-exponent", kSubstanceSentence},
    {"substance-latent-heat", kSubstanceSentence},
    {"where.medium", ""},
    {"where.relief-vapour", "泄放状态下饱和蒸气"},
    {"where.relief-temperature", "在泄放温度{tRelief}℃下"},
    // A stopped calculation: the input, what is wrong with it and the reason of the kind.
    {"stop", "计算失败：{input:caption}{problem:row}（{kind:row}）。"},
    {"stop.kind.type-mismatch", "不是有效的数值"},
    {"stop.kind.division-by-zero", "除数为零"},
    {"stop.kind.negative-root", "负数不能开方"},
    {"stop.kind.zero-to-negative-power", "零不能取负数次幂"},
    {"stop.kind.overflow", "数值超出范围"},
    {"stop.kind.no-formula", "没有适用的计算公式"},
    {"stop.kind.out-of-range", "超出允许的范围"},
    {"stop.problem.none", "的值无效"},
    {"stop.problem.too-large-or-small", "过大或过小"},
    {"stop.problem.blank", "为空"},
    {"stop.problem.must-be-positive", "必须大于0"},
    {"stop.problem.not-zero", "不能为0"},
    {"stop.problem.not-one", "不能为1"},
    {"stop.problem.not-minus-one", "不能为-1"},
    {"stop.problem.not-below-minus-one", "不能小于-1"},
    {"stop.problem.not-negative", "不能为负数"},
    {"stop.problem.not-above-one", "不能大于1"},
    {"stop.problem.not-absolute-zero", "不能为-273℃"},
    {"stop.problem.makes-c-zero", "使气体特征系数C为0"},
    {"stop.problem.makes-pd-zero", "使泄放压力Pd为0"},
    {"stop.problem.makes-mass-over-zt-not-positive", "使M/(ZT)不大于0"},
    {"stop.problem.makes-pressure-function-not-positive", "使亚临界流动的压力函数不大于0"},
    {"stop.problem.makes-wetted-area-negative", "使受热面积Ar为负数"},
    {"stop.problem.negative-area", "为负数，请检查输入的参数"},
    {"stop.problem.steam-above-22", "过高：泄放压力Pd超过22MPa，饱和水蒸气不存在"},
    {"stop.problem.steam-subcritical",
     "使P0/Pd高于饱和水蒸气的临界压力比0.577，蒸汽流经安全阀已不是临界流动，A=Ws/(5.25KPd)"
     "不适用：请改按其他气体计算（水蒸气M=18.015，k=1.135，Z取泄放状态下的值）"},
    {"stop.problem.above-critical-temperature",
     "不低于所选介质的临界温度，该介质在容器内不能以液体存在，液化气体的计算方法（汽化潜热）不适用"
     "：请核对"
     "设计温度t或所选介质"},
    {"stop.problem.insulated-above-650", "高于650℃，有完善绝热保温层时泄放量公式中的(650-t)为负"},
    {"stop.problem.gas-only", "只用于气体：液化气体请给出已知安全泄放量Ws"},
    {"stop.problem.not-for-steam",
     "不能用于饱和水蒸气（没有标况下密度ρ'）：请给出已知安全泄放量Ws"},
    {"stop.problem.absolute-not-negative", "为绝对压力，不能为负数"},
    {"stop.problem.not-below-pd", "不低于泄放压力Pd，安全阀不能排放"},
    {"stop.problem.gauge-below-vacuum", "为表压，不能低于-0.1MPa（绝对真空）"},
    {"stop.problem.unknown-basis", "只能为绝压（absolute）或表压（gauge）"},
    {"stop.problem.unit-not-of-source",
     "不是所选泄放量来源的单位（质量流量：kg/h、t/h、kg/s；体积流量：Nm3/h、Nm3/min、m3/h）"},
    {"stop.problem.no-volume-conversion", "不大于0，无法由体积流量换算安全泄放量"},
    {"stop.problem.blank-with-set-pressure", "为空（整定压力ps也为空）"},
    {"stop.problem.not-below-liquid-relief-pressure", "不低于泄放压力(1+超压)·ps，安全阀不能排放"},
    {"stop.problem.reynolds-below-80", "过大：雷诺数Re低于80，超出黏度修正系数Kv的适用范围"},
    {"stop.problem.too-many-valves", "过大：需要超过10000个标准安全阀"},
    {"stop.problem.outside-water-range", "超出液态水物性的适用范围（0～350℃）"},
    {"stop.problem.above-water-range", "超过100MPa，超出液态水物性的适用范围"},
    {"stop.problem.water-boils", "下水的饱和压力不低于泄放压力，水已汽化，不能按液体计算"},
    // A stopped calculation that names the box that reads as nothing, before the formula
    // downstream of it.
    {"stop-box", "计算失败：{input:caption}{reading:row}"},
    {"stop-box.reading.blank", "为空（按0计算），计算无法进行：请填写{input:caption}。"},
    {"stop-box.reading.zero", "读作0（输入“{typed}”），计算无法进行：请核对{input:caption}。"},
    {"stop-box.reading.partial",
     "中输入的“{typed}”不全是数字，只读到了{read}，计算无法进行：请只输入一个数（半角数字，小数点"
     "用“.”，不带逗号和单位）。"},
    // Between the captions {name:captions} lists.
    {"separator", "、"},
};

// The captions of what the declarations of the inputs do not hold: the windows' choices, the
// source of the relief rate, and the gas window's own label of dt.
struct Caption {
  std::string_view id;
  std::string_view gas;        // the gas window's caption; empty when it has no such thing
  std::string_view liquefied;  // the liquefied-gas window's
};
constexpr Caption kOtherCaptions[] = {
    {"medium", "介质", ""},
    {"vesselType", "", "压力容器类型"},
    {"insulation", "", "压力容器保温层"},
    {"rateSource", "泄放量来源", "泄放量来源"},
    {"throatDiameter", "安全的喉径dt", ""},
    // What a stopped calculation names when no one input is to blame.
    {"severalInputs", "输入的参数", "输入的参数"},
    {"molarMassCompressibilityTemperature", "气体摩尔质量M、压缩系数Z与设计温度t",
     "气体摩尔质量M、压缩系数Z与设计温度t"},
    {"adiabaticExponentAndPressure", "气体绝热系数k与设计压力P", "气体绝热系数k与设计压力P"},
    {"vesselLengthAndDiameter", "", "容器总长L与外直径D0"},
    {"outerDiameterAndLiquidLevel", "", "容器外直径D0与最高液位h1"},
};

// What the liquid calculation's stops name besides the liquid window's rows.
struct LiquidInputCaption {
  std::string_view id;
  std::string_view caption;
};
constexpr LiquidInputCaption kLiquidCaptions[] = {
    {"reliefRate", "安全泄放量"},
    {"reliefPressure", "泄放压力"},
    {"waterSaturationPressure", "泄放温度t下水的饱和压力"},
    {"severalInputs", "输入的参数"},
};

template <class Row>
std::string_view CaptionIn(std::span<const Row> rows, std::string_view id) {
  for (const Row& row : rows) {
    if (row.id == id) return row.caption;
  }
  return {};
}

// A table's rows by key, built once for the Chinese table; other tables are searched in turn.
class Index {
 public:
  explicit Index(std::span<const NoteMessage> messages) {
    for (const NoteMessage& message : messages) rows_.emplace(message.key, &message);
  }
  const NoteMessage* Find(std::string_view key) const {
    const auto found = rows_.find(key);
    return found == rows_.end() ? nullptr : found->second;
  }

 private:
  std::map<std::string_view, const NoteMessage*, std::less<>> rows_;
};

const NoteMessage* Find(std::span<const NoteMessage> messages, std::string_view key) {
  if (messages.data() == std::data(kChinese)) {
    static const Index chinese(kChinese);
    return chinese.Find(key);
  }
  for (const NoteMessage& message : messages) {
    if (message.key == key) return &message;
  }
  return nullptr;
}

// The medium of a key, matched as it is stored (a note names its medium by the key itself).
const Substance* SubstanceOfKey(std::string_view key) {
  for (const Substance& substance : Substances()) {
    if (substance.key == key) return &substance;
  }
  return nullptr;
}

// Where a rendering takes its captions from: a window's declarations, or the liquid
// calculation's own.
using CaptionOf = std::string_view (*)(std::string_view id);

std::string_view GasCaption(std::string_view id) {
  return InputCaption(id, CaseWindow::Gas);
}
std::string_view LiquefiedCaption(std::string_view id) {
  return InputCaption(id, CaseWindow::Liquefied);
}
CaptionOf CaptionsOf(CaseWindow window) {
  switch (window) {
    case CaseWindow::Gas:
      return GasCaption;
    case CaseWindow::Liquid:
      return LiquidCaption;
    case CaseWindow::Liquefied:
      break;
  }
  return LiquefiedCaption;
}

class Renderer {
 public:
  Renderer(CaptionOf captions, std::span<const NoteMessage> messages, NoteRendering& out)
      : captions_(captions), messages_(messages), out_(out) {}

  void Row(const ReviewNote& note, std::string_view key) {
    if (const NoteMessage* message = Find(messages_, key)) {
      Text(note, message->text);
    } else {
      out_.lacking.push_back("row " + std::string(key));
    }
  }

 private:
  void Text(const ReviewNote& note, std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t open = text.find('{', at);
      const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
      if (close == std::string_view::npos) {
        out_.text += text.substr(at);
        return;
      }
      out_.text += text.substr(at, open - at);
      Placeholder(note, text.substr(open + 1, close - open - 1));
      at = close + 1;
    }
  }

  void Placeholder(const ReviewNote& note, std::string_view field) {
    if (field == "parts") {
      for (const ReviewNote& part : note.parts) Row(part, part.code);
      return;
    }
    const std::size_t colon = field.find(':');
    const std::string_view name = field.substr(0, colon);
    const std::string_view how =
        colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
    const std::string* found = name == "input" ? &note.input : note.Parameter(name);
    if (found == nullptr) {
      out_.lacking.push_back(note.code + ": parameter " + std::string(name));
      return;
    }
    const std::string& value = *found;
    if (how.empty()) {
      out_.text += value;
    } else if (how == "caption") {
      Caption(note, value);
    } else if (how == "captions") {
      std::size_t from = 0;
      for (bool first = true; from <= value.size(); first = false) {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        if (!first) Row(note, "separator");
        Caption(note, value.substr(from, comma - from));
        from = comma + 1;
      }
    } else if (how == "row") {
      const std::string own = note.code + "." + std::string(name) + "." + value;
      Row(note, Find(messages_, own) ? own : std::string(name) + "." + value);
    } else if (how == "name") {
      Row(note, "name." + value);
    } else if (how == "substance") {
      const Substance* substance = SubstanceOfKey(value);
      if (substance) {
        out_.text += substance->nameZh;
      } else {
        out_.lacking.push_back(note.code + ": medium " + value);
      }
    } else {
      out_.lacking.push_back(note.code + ": {" + std::string(field) + "}");
    }
  }

  void Caption(const ReviewNote& note, std::string_view id) {
    const std::string_view caption = captions_(id);
    if (caption.empty()) out_.lacking.push_back(note.code + ": caption of " + std::string(id));
    out_.text += caption;
  }

  CaptionOf captions_;
  std::span<const NoteMessage> messages_;
  NoteRendering& out_;
};

}  // namespace

std::span<const NoteMessage> ChineseNoteMessages() {
  return kChinese;
}

std::string_view InputCaption(std::string_view id, CaseWindow window) {
  if (id.empty()) return {};
  if (window == CaseWindow::Liquid) {  // its own rows only: it shares none with the others
    const std::string_view input =
        CaptionIn(std::span<const InputRow<LiquidCase>>(kLiquidInputs), id);
    if (!input.empty()) return input;
    const std::string_view named =
        CaptionIn(std::span<const LiquidInputCaption>(kLiquidCaptions), id);
    if (!named.empty()) return named;
    return CaptionIn(std::span<const ResultRow<LiquidCase>>(kLiquidResults), id);
  }
  for (const Caption& caption : kOtherCaptions) {
    const std::string_view own = window == CaseWindow::Gas ? caption.gas : caption.liquefied;
    if (caption.id == id && !own.empty()) return own;
  }
  const std::string_view input =
      window == CaseWindow::Gas
          ? CaptionIn(std::span<const InputRow<GasCase>>(kGasInputs), id)
          : CaptionIn(std::span<const InputRow<LiquefiedCase>>(kLiquefiedInputs), id);
  if (!input.empty()) return input;
  const std::string_view condition =
      CaptionIn(std::span<const InputRow<ReliefConditions>>(kReliefInputs), id);
  if (!condition.empty()) return condition;
  return window == CaseWindow::Gas
             ? CaptionIn(std::span<const ResultRow<GasCase>>(kGasResults), id)
             : CaptionIn(std::span<const ResultRow<LiquefiedCase>>(kLiquefiedResults), id);
}

NoteRendering RenderNoteText(const ReviewNote& note, CaseWindow window,
                             std::span<const NoteMessage> messages) {
  NoteRendering out;
  Renderer(CaptionsOf(window), messages, out).Row(note, note.code);
  return out;
}

std::string_view LiquidCaption(std::string_view id) {
  return InputCaption(id, CaseWindow::Liquid);
}

ReviewNote StopNote(const CalcError& error) {
  ReviewNote note;
  note.input = error.input();
  if (const std::optional<BoxReading>& reading = error.box()) {
    note.code = "stop-box";
    const std::string_view form = *reading == BoxReading::Blank  ? "blank"
                                  : *reading == BoxReading::Zero ? "zero"
                                                                 : "partial";
    note.parameters.push_back({"reading", std::string(form)});
  } else {
    note.code = "stop";
    note.parameters.push_back({"problem", error.problem().empty() ? "none" : error.problem()});
  }
  note.parameters.push_back({"kind", std::string(CalcErrorKindCode(error.kind()))});
  for (const StopParameter& parameter : error.parameters()) {
    note.parameters.push_back({parameter.name, parameter.value});
  }
  return note;
}

NoteRendering RenderStopText(const CalcError& error, CaseWindow window,
                             std::span<const NoteMessage> messages) {
  NoteRendering out;
  const ReviewNote note = StopNote(error);
  Renderer(CaptionsOf(window), messages, out).Row(note, note.code);
  return out;
}

NoteRendering RenderLiquidStopText(const CalcError& error, std::span<const NoteMessage> messages) {
  return RenderStopText(error, CaseWindow::Liquid, messages);
}

std::string StopMessage(const CalcError& error, CaseWindow window) {
  return RenderStopText(error, window).text;
}

std::string LiquidStopMessage(const CalcError& error) {
  return RenderLiquidStopText(error).text;
}

CaseNote RenderNote(const ReviewNote& note, CaseWindow window) {
  return {note.code, std::string(InputCaption(note.input, window)),
          RenderNoteText(note, window).text};
}

std::vector<CaseNote> RenderNotes(const std::vector<ReviewNote>& notes, CaseWindow window) {
  std::vector<CaseNote> shown;
  shown.reserve(notes.size());
  for (const ReviewNote& note : notes) shown.push_back(RenderNote(note, window));
  return shown;
}

}  // namespace valdoria
