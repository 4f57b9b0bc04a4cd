// The measurement window: layout, texts, colours and fonts, and the serial
// component's line settings. Texts are UTF-8.
object Form1: TForm1
  Left = 50
  Top = 289
  Caption = 'Form1'
  ClientHeight = 465
  ClientWidth = 730
  Color = clSilver
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object ComThread1: TComThread
    Baud = 9600
    DataBits = 7
    Parity = even
    StopBits = s2
    Port = 2
    Timeout = 200
    OnPacketReceived = ComThread1PacketReceived
  end
  object Label1: TLabel
    Left = 40
    Top = 8
    Width = 100
    Height = 25
    Caption = '計算次數：'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label2: TLabel
    Left = 136
    Top = 8
    Width = 59
    Height = 25
    Caption = 'Label2'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label3: TLabel
    Left = 208
    Top = 8
    Width = 100
    Height = 25
    Caption = '圓柱半徑：'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label4: TLabel
    Left = 304
    Top = 8
    Width = 59
    Height = 25
    Caption = 'Label4'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label5: TLabel
    Left = 128
    Top = 192
    Width = 44
    Height = 25
    Caption = 'Max:'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label6: TLabel
    Left = 184
    Top = 200
    Width = 59
    Height = 25
    Caption = 'Label6'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label7: TLabel
    Left = 128
    Top = 232
    Width = 38
    Height = 25
    Caption = 'Min:'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label8: TLabel
    Left = 184
    Top = 240
    Width = 59
    Height = 25
    Caption = 'Label8'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label9: TLabel
    Left = 120
    Top = 272
    Width = 80
    Height = 25
    Caption = 'Average:'
    Font.Charset = ANSI_CHARSET
    Font.Color = clNavy
    Font.Height = -20
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label10: TLabel
    Left = 200
    Top = 280
    Width = 59
    Height = 20
    Caption = 'Label10'
    Font.Charset = ANSI_CHARSET
    Font.Color = clBlack
    Font.Height = -17
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Button1: TButton
    Left = 40
    Top = 192
    Width = 65
    Height = 25
    Caption = 'Button1'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 40
    Top = 232
    Width = 65
    Height = 25
    Caption = 'Button2'
    TabOrder = 1
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 40
    Top = 272
    Width = 65
    Height = 25
    Caption = 'Button3'
    TabOrder = 2
    OnClick = Button3Click
  end
  object Label11: TLabel
    Left = 120
    Top = 312
    Width = 96
    Height = 29
    Caption = '真圓度：'
    Font.Charset = ANSI_CHARSET
    Font.Color = clRed
    Font.Height = -23
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Edit1: TEdit
    Left = 224
    Top = 312
    Width = 121
    Height = 24
    ReadOnly = True
    TabOrder = 3
    Text = 'Edit1'
  end
  object Button4: TButton
    Left = 40
    Top = 312
    Width = 65
    Height = 25
    Caption = 'Button4'
    TabOrder = 4
    OnClick = Button4Click
  end
  object Button5: TButton
    Left = 496
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Button5'
    TabOrder = 5
    OnClick = Button5Click
  end
end
