#pragma once

namespace smith {

class Form1;

// Connects the point-analysis and line-transformation handlers to Form1.
void installAnalysis(Form1 &form1);

// The reflection-coefficient update, shared by three buttons that differ in
// their settings: "计算" under the modulus and angle (Command2), "计算结果"
// (Command11) and "显示波形" (Command6).
enum class ReflectionMember { Command2, Command11, Command6 };
// Returns false when it changed nothing (a field did not hold a number, or the
// member's gate said no).
bool reflectionUpdate(Form1 &form1, ReflectionMember member);

} // namespace smith
