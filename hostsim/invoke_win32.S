# Calls a stdcall function with its stack slots and checks, on return, that the callee
# removed exactly those slots, kept the callee-saved registers, and left the floating
# point as the caller had it: the same x87 control word and MXCSR controls, an empty x87
# register stack, and no x87 exception pending that the caller's control word unmasks
# (a host that unmasks traps would take it at its next floating-point instruction). A
# caller with a frame pointer would otherwise hide a wrong slot count.
#
# uint32_t kovask_invoke_stdcall(void* fn, const uint32_t* slots, uint32_t count,
#                                uint32_t* problems)
# problems: 1 ebx, 2 esi, 4 edi, 8 esp, 16 the stack mark, 32 ebp changed by the callee;
# 64 the x87 control word, 128 the MXCSR controls changed; 256 an unmasked x87 exception
# pending; 512 values left on the x87 register stack; with 8, bits 16-31 the bytes the
# callee left on the stack, a signed 16-bit number (negative when it removed too many).
    .text
    .globl _kovask_invoke_stdcall
_kovask_invoke_stdcall:
    pushl %ebp
    movl %esp, %ebp
    subl $8, %esp               # -4(%ebp): x87 control word, -8(%ebp): MXCSR, before the call
    pushl %ebx
    pushl %esi
    pushl %edi
    pushl %ebp                  # a copy of ebp and a mark, right above the slots
    pushl $0xC0FFEE11
    fnstcw -4(%ebp)
    stmxcsr -8(%ebp)
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    leal (%esi,%ecx,4), %edi
1:  testl %ecx, %ecx
    jz 2f
    subl $4, %edi
    pushl (%edi)
    decl %ecx
    jmp 1b
2:  movl $0x1B1B1B1B, %ebx
    movl $0x51515151, %esi
    movl $0xD1D1D1D1, %edi
    call *8(%ebp)
    xorl %ecx, %ecx
    cmpl $0x1B1B1B1B, %ebx
    je 3f
    orl $1, %ecx
3:  cmpl $0x51515151, %esi
    je 4f
    orl $2, %ecx
4:  cmpl $0xD1D1D1D1, %edi
    je 5f
    orl $4, %ecx
5:  leal -28(%ebp), %edx
    cmpl %edx, %esp
    je 6f
    orl $8, %ecx
    subl %esp, %edx             # the bytes the callee left (negative: it removed too many)
    shll $16, %edx              # in bits 16-31 of the problems
    orl %edx, %ecx
    leal -28(%ebp), %esp
6:  cmpl $0xC0FFEE11, (%esp)
    je 7f
    orl $16, %ecx
7:  cmpl 4(%esp), %ebp
    je 8f
    orl $32, %ecx
8:  pushl %eax                  # the result
    subl $28, %esp
    fnstenv (%esp)              # control, status and tag words; it masks every exception,
    fldenv (%esp)               # so the state is put back at once
    movzwl (%esp), %edx
    movzwl -4(%ebp), %eax
    cmpl %eax, %edx
    je 9f
    orl $64, %ecx
9:  movzwl 4(%esp), %edx        # status: exception flags in bits 0-5
    notl %eax                   # the caller's control word: a clear bit unmasks
    andl %eax, %edx
    testl $0x3F, %edx
    jz 10f
    orl $256, %ecx
10: movzwl 8(%esp), %edx        # tag word: 0xFFFF when every register is empty
    cmpl $0xFFFF, %edx
    je 11f
    orl $512, %ecx
11: stmxcsr (%esp)
    movl (%esp), %edx
    xorl -8(%ebp), %edx
    testl $0xFFC0, %edx         # the controls; bits 0-5 are the sticky flags
    jz 12f
    orl $128, %ecx
12: addl $28, %esp
    popl %eax
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    addl $8, %esp
    popl %edi
    popl %esi
    popl %ebx
    movl %ebp, %esp
    popl %ebp
    ret
